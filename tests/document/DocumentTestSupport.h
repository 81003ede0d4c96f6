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

// The CR LF lines of a parameter text; the text after the last CR LF is the last entry.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
    out.push_back(text.substr(pos, end - pos));
  out.push_back(text.substr(pos));
  return out;
}

inline std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string fixturePath(const std::string& name) {
  return std::string(VELTRANO_TEST_DATA_DIR) + "/" + name;
}
