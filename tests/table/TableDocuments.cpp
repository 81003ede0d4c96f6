/*
 * Builds the documents that the table tests start from and reads rows and anchors back as plain
 * lists. Both directions leave out column 0, the header, so the first list entry belongs to frame
 * 1.
 */
#include "TableDocuments.h"

MyDocument tableDocument(int frames, int intervalMS) {
  MyDocument document;
  Channels& channel = document.getChannel(kCurrentChannel);
  // The grid settings must be in the channel before buildFrameTable runs. For 3 frames at 20 ms
  // the length is 60 and the tags become 20, 40 and 60.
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
  const FrameTable& table = document._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    if (table.time(frame) != 0) values.push_back(table.value({frame, row}));
  return values;
}

std::vector<int> frameTags(const MyDocument& document) {
  return rowValues(document, kTagRow);
}

void setRow(MyDocument& document, int row, const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    document._dataTableDictionary.setValue({static_cast<std::int32_t>(i) + 1, row}, values[i]);
}

void anchor(MyDocument& document, int row, const std::vector<int>& frames) {
  // Adds to the anchors already set; none are cleared.
  for (int frame : frames)
    document._dataTableDictionary.setAnchor({frame, row}, 1);
}

std::vector<int> anchoredFrames(const MyDocument& document, int row) {
  std::vector<int> frames;
  const FrameTable& table = document._dataTableDictionary;
  for (std::int32_t k = 1; k < table.size(); ++k)
    if (table.anchor({k, row}) == 1) frames.push_back(k);
  return frames;
}
