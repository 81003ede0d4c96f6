#pragma once

#include "document/MyDocument.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A new document with its frame table built, as the window shows it.
inline MyDocument builtDocument() {
  MyDocument doc;
  doc.buildFrameTable();
  return doc;
}

// The address of the cell of frame `frame` (from 1, the frame at frame * interval ms).
inline CellAddress addressAt(const MyDocument& doc, int frame, int parameter) {
  const std::int64_t interval = doc.getChannel(kCurrentChannel).m_nUpdateIntervalMS;
  const std::optional<std::int32_t> found = doc._dataTableDictionary.find(frame * interval);
  if (!found) throw std::out_of_range("no frame " + std::to_string(frame));
  return {*found, parameter};
}

inline ImageAndTextCell cellAt(const MyDocument& doc, int frame, int parameter) {
  return doc._dataTableDictionary.cell(addressAt(doc, frame, parameter));
}

inline void setValue(MyDocument& doc, int frame, int parameter, std::int32_t value) {
  doc._dataTableDictionary.setValue(addressAt(doc, frame, parameter), value);
}

inline void setAnchor(MyDocument& doc, int frame, int parameter, std::uint8_t anchor) {
  doc._dataTableDictionary.setAnchor(addressAt(doc, frame, parameter), anchor);
}

// (frame index from 1, parameter) of every anchored frame cell, in table order.
inline std::vector<std::pair<int, int>> anchoredCells(const MyDocument& doc) {
  std::vector<std::pair<int, int>> cells;
  const FrameTable& table = doc._dataTableDictionary;
  for (int c = 1; c < table.size(); ++c)
    for (int p = 0; p < kParameterCount; ++p)
      if (table.anchor({c, p})) cells.emplace_back(c, p);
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

inline void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string fixturePath(const std::string& name) {
  return std::string(VELTRANO_TEST_DATA_DIR) + "/" + name;
}
