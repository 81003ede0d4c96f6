#include "TableInterpolation.h"

#include "Selection.h"
#include "TableRows.h"

#include <algorithm>

void TableInterpolation::interpolateRow(std::int32_t row) {
  TableRows rows(m_document);
  FrameTable& table = rows.table();
  const std::vector<CellAddress> cells = rows.rowCellsArray(row);
  std::vector<std::size_t> anchors;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (table.anchor(cells[i]) == 1) anchors.push_back(i);

  for (std::size_t k = 1; k < anchors.size(); ++k) {
    const std::size_t a = anchors[k - 1];
    const std::size_t b = anchors[k];
    const std::int32_t va = table.value(cells[a]);
    const std::int32_t vb = table.value(cells[b]);
    // The difference is taken in 64 bits so that far-apart values cannot overflow.
    const double slope = static_cast<double>(std::int64_t{vb} - va) / static_cast<double>(b - a);
    double t = 1.0;
    for (std::size_t i = a + 1; i < b; ++i, t += 1.0)
      table.setValue(cells[i], static_cast<std::int32_t>(slope * t + va));
  }
}

TableUpdate TableInterpolation::interpolateRows(int first, int last) {
  m_document.saveUndo();
  return drawLines(first, last);
}

TableUpdate TableInterpolation::drawLines(int first, int last) {
  for (int row = std::max(first, 0); row <= std::min(last, kParameterCount - 1); ++row)
    interpolateRow(row);
  m_document.updateChangeCount(MyDocument::Change::Done);
  return {.view = TableUpdate::View::Reload, .synthesize = true};
}

TableUpdate TableInterpolation::_InterpolateAll() {
  return interpolateRows(0, kParameterCount - 1);
}

TableUpdate TableInterpolation::interpolateAllWithinEdit() {
  return drawLines(0, kParameterCount - 1);
}

TableUpdate TableInterpolation::_InterpolateSelection(const std::vector<int>& selectedRows) {
  const auto span = selectedSpan(selectedRows);
  return span ? interpolateRows(span->first, span->last) : TableUpdate{};
}
