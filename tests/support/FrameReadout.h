#pragma once

#include "document/MyDocument.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Frames of the table read out cell by cell, for tests that compare whole cells.
using FrameCells = std::array<ImageAndTextCell, kParameterCount>;

inline FrameCells frameCells(const FrameTable& table, std::int32_t frame) {
  FrameCells cells;
  for (int p = 0; p < kParameterCount; ++p)
    cells[p] = table.cell({frame, p});
  return cells;
}

// The frame under `key`, to read (a write to it would change nothing); throws std::out_of_range
// when there is none.
inline const FrameCells frameAt(const MyDocument& doc, std::string_view key) {
  const FrameTable& table = doc._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    if (table.key(frame) == key) return frameCells(table, frame);
  throw std::out_of_range("no frame " + std::string(key));
}

// Every frame with its key, in table order.
inline std::vector<std::pair<std::string, FrameCells>> keyedFrames(const MyDocument& doc) {
  const FrameTable& table = doc._dataTableDictionary;
  std::vector<std::pair<std::string, FrameCells>> frames;
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    frames.emplace_back(table.key(frame), frameCells(table, frame));
  return frames;
}

// Takes the frame under `key` out of the table, as a damaged table would lack it.
inline void eraseFrame(MyDocument& doc, std::string_view key) {
  const FrameTable& table = doc._dataTableDictionary;
  FrameTable kept;
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    if (table.key(frame) != key) kept.appendCopies(table, frame, frame + 1, table.time(frame), 0);
  doc._dataTableDictionary = std::move(kept);
}

// Adds a copy of the last frame at `timeMs`, later than every frame: a frame off the grid.
inline void appendCopyOfLastFrame(MyDocument& doc, std::int64_t timeMs) {
  FrameTable& table = doc._dataTableDictionary;
  const FrameTable before = table;
  table.appendCopies(before, before.size() - 1, before.size(), timeMs, 0);
}

// The address of the cell of `parameter` in the frame under `key`.
inline CellAddress addressOf(const MyDocument& doc, std::string_view key, int parameter) {
  const FrameTable& table = doc._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    if (table.key(frame) == key) return {frame, parameter};
  throw std::out_of_range("no frame " + std::string(key));
}

// Changes what the cell at `address` has of its row, in its frame only.
template <class Change> void changeCellRow(MyDocument& doc, CellAddress address, Change&& change) {
  FrameTable& table = doc._dataTableDictionary;
  CellRows rows = table.rows(address.frame);
  change(rows[address.parameter]);
  table.setRows(address.frame, rows);
}
