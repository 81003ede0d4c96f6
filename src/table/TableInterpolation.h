#pragma once

#include "TableUpdate.h"
#include "document/MyDocument.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The values of the `steps` - 1 frames strictly between a frame of value `from` and the frame
// `steps` later of value `to`, on the straight line, truncated toward zero.
std::vector<std::int32_t> valuesBetween(std::int32_t from, std::int32_t to, std::size_t steps);

// Straight lines between the anchors of a row. The commands are one undo step each.
class TableInterpolation {
public:
  explicit TableInterpolation(MyDocument& document) : m_document(document) {}

  // Replaces every value strictly between two neighbouring anchors of `row` by the line
  // between the anchor values, truncated toward zero and not clamped. Cells outside the first
  // and last anchor, and rows with fewer than two anchors, stay as they are.
  void interpolateRow(std::int32_t row);

  // Every row, hidden parameters included.
  TableUpdate _InterpolateAll();
  // The same as the last part of another edit, which recorded its undo step already.
  TableUpdate interpolateAllWithinEdit();

  // Every row from the lowest to the highest selected one; with none selected nothing changes
  // and no undo step is recorded.
  TableUpdate _InterpolateSelection(const std::vector<int>& selectedRows);

private:
  TableUpdate interpolateRows(int first, int last);
  TableUpdate drawLines(int first, int last);

  MyDocument& m_document;
};
