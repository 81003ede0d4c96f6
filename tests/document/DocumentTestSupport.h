#pragma once

#include "document/MyDocument.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// A new document with its frame table built, as the window shows it.
inline MyDocument builtDocument() {
  MyDocument doc;
  doc.buildFrameTable();
  return doc;
}

inline ImageAndTextCell& cellAt(MyDocument& doc, int frame, int parameter) {
  const std::int64_t interval = doc.getChannel(kCurrentChannel).updateIntervalMS();
  return doc._dataTableDictionary.at(frameKey(frame * interval))[parameter];
}

inline void setValue(MyDocument& doc, int frame, int parameter, std::int32_t value) {
  ImageAndTextCell& cell = cellAt(doc, frame, parameter);
  cell._nValue = value;
  cell.setInttoStringValue(value);
}

// (frame index from 1, parameter) of every anchored frame cell, in table order.
inline std::vector<std::pair<int, int>> anchoredCells(const MyDocument& doc) {
  std::vector<std::pair<int, int>> cells;
  int c = 0;
  for (const auto& [key, frame] : doc._dataTableDictionary) {
    for (int p = 0; p < kParameterCount; ++p)
      if (c > 0 && frame[p]._bAnchor) cells.emplace_back(c, p);
    ++c;
  }
  return cells;
}

inline std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string fixturePath(const std::string& name) {
  return std::string(VELTRANO_TEST_DATA_DIR) + "/" + name;
}
