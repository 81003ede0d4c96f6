#include "TableDocuments.h"

#include <iterator>

namespace {

Frame& frameAt(MyDocument& document, int frame) {
  return std::next(document._dataTableDictionary.begin(), frame)->second;
}

} // namespace

MyDocument tableDocument(int frames, int intervalMS) {
  MyDocument document;
  Channels& channel = document.getChannel(kCurrentChannel);
  channel.m_nUpdateIntervalMS = intervalMS;
  channel.m_nColumnNum = frames;
  channel.m_dLengthMS = static_cast<double>(frames) * intervalMS;
  document.buildFrameTable();
  std::vector<int> times;
  for (int k = 1; k <= frames; ++k)
    times.push_back(k * intervalMS);
  setRow(document, kTagRow, times);
  return document;
}

std::vector<int> rowValues(const MyDocument& document, int row) {
  std::vector<int> values;
  for (const auto& [key, frame] : document._dataTableDictionary)
    if (key != "0") values.push_back(frame[row]._nValue);
  return values;
}

std::vector<int> frameTags(const MyDocument& document) {
  return rowValues(document, kTagRow);
}

void setRow(MyDocument& document, int row, const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    ImageAndTextCell& cell = frameAt(document, static_cast<int>(i) + 1)[row];
    cell._nValue = values[i];
    cell.setInttoStringValue(values[i]);
  }
}

void anchor(MyDocument& document, int row, const std::vector<int>& frames) {
  for (int frame : frames)
    frameAt(document, frame)[row]._bAnchor = 1;
}

std::vector<int> anchoredFrames(const MyDocument& document, int row) {
  std::vector<int> frames;
  int k = 0;
  for (const auto& [key, frame] : document._dataTableDictionary) {
    if (k > 0 && frame[row]._bAnchor == 1) frames.push_back(k);
    ++k;
  }
  return frames;
}
