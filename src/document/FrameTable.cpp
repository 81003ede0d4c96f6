#include "FrameTable.h"

#include <charconv>

// Keys are written by frameKey, but the order must stay total for any text: times first, in
// time order, then everything else as text.
bool FrameKeyOrder::operator()(std::string_view a, std::string_view b) const {
  const std::optional<std::int64_t> ta = frameTime(a);
  const std::optional<std::int64_t> tb = frameTime(b);
  if (ta && tb) return *ta < *tb;
  if (ta.has_value() != tb.has_value()) return ta.has_value();
  return a < b;
}

std::string frameKey(std::int64_t timeMs) {
  return std::to_string(timeMs);
}

std::optional<std::int64_t> frameTime(std::string_view key) {
  const std::string_view digits = key.starts_with('-') ? key.substr(1) : key;
  if (digits.empty() || (digits[0] == '0' && key.size() > 1)) return std::nullopt;
  std::int64_t time = 0;
  const char* end = key.data() + key.size();
  const auto [stop, error] = std::from_chars(key.data(), end, time);
  if (error != std::errc() || stop != end) return std::nullopt;
  return time;
}

ImageAndTextCell newHeaderCell(const ParameterDefinition& definition) {
  ImageAndTextCell cell;
  cell._strName = SharedText(definition.strName);
  cell._strDefinition = SharedText(definition.strDefinition);
  cell._bSelected = definition.bSelected;
  cell.text = "0";
  return cell;
}

ImageAndTextCell newFrameCell(const ParameterDefinition& definition) {
  ImageAndTextCell cell;
  cell._strName = SharedText(definition.strName);
  cell._strDefinition = SharedText(definition.strDefinition);
  cell._nDefaultValue = definition.nDefaultValue;
  cell._nValue = definition.nValue;
  cell._nMinValue = definition.nMinValue;
  cell._nMaxValue = definition.nMaxValue;
  cell._bSelected = definition.bSelected;
  cell._mColor = definition.mColor;
  cell.setInttoStringValue(cell._nValue);
  return cell;
}

Frame newHeaderFrame(const ParameterSet& definitions) {
  Frame frame;
  for (int p = 0; p < kParameterCount; ++p)
    frame[p] = newHeaderCell(definitions[p]);
  return frame;
}

Frame newFrame(const ParameterSet& definitions) {
  Frame frame;
  for (int p = 0; p < kParameterCount; ++p)
    frame[p] = newFrameCell(definitions[p]);
  return frame;
}
