#include "FrameTable.h"

#include <charconv>

namespace {

// Keys are written by frameKey, but the order must stay total for any text: numbers first, by
// value, then everything else as text.
bool parseKey(std::string_view key, long long& value) {
  const char* end = key.data() + key.size();
  auto [ptr, error] = std::from_chars(key.data(), end, value);
  return error == std::errc() && ptr == end && !key.empty();
}

} // namespace

bool FrameKeyOrder::operator()(std::string_view a, std::string_view b) const {
  long long va = 0;
  long long vb = 0;
  const bool na = parseKey(a, va);
  const bool nb = parseKey(b, vb);
  if (na && nb) return va != vb ? va < vb : a < b;
  if (na != nb) return na;
  return a < b;
}

std::string frameKey(std::int64_t timeMs) {
  return std::to_string(timeMs);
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
