/*
 * Redraws the values between anchored cells as straight lines, row by row. The commands pass
 * through interpolateRows, which records the undo step and then calls drawLines; an edit that has
 * its own step enters through interpolateAllWithinEdit and goes to drawLines directly. Both ways
 * end by marking the document as changed.
 */
#include "TableInterpolation.h"

#include "Selection.h"
#include "TableRows.h"

#include <algorithm>

std::vector<std::int32_t> valuesBetween(std::int32_t from, std::int32_t to, std::size_t steps) {
  std::vector<std::int32_t> values;
  // No frame lies between neighbours; this also keeps steps = 0 from wrapping in steps - 1 and
  // from dividing by zero.
  if (steps < 2) return values;
  values.reserve(steps - 1);
  // The difference is taken in 64 bits so that far-apart values cannot overflow.
  const double slope = static_cast<double>(std::int64_t{to} - from) / static_cast<double>(steps);
  double t = 1.0;
  // From 100 to 200 in 3 steps the slope is 33.33, giving 133 and 166.
  for (std::size_t i = 1; i < steps; ++i, t += 1.0)
    values.push_back(static_cast<std::int32_t>(slope * t + from));
  return values;
}

void TableInterpolation::interpolateRow(std::int32_t row) {
  TableRows rows(m_document);
  FrameTable& table = rows.table();
  const std::vector<CellAddress> cells = rows.rowCellsArray(row);
  std::vector<std::size_t> anchors;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (table.anchor(cells[i]) == 1) anchors.push_back(i);

  // With fewer than two anchors the loop does not run. Only cells strictly between a and b are
  // written, so the next pair still reads b's own value.
  for (std::size_t k = 1; k < anchors.size(); ++k) {
    const std::size_t a = anchors[k - 1];
    const std::size_t b = anchors[k];
    const std::vector<std::int32_t> between =
        valuesBetween(table.value(cells[a]), table.value(cells[b]), b - a);
    for (std::size_t i = 0; i < between.size(); ++i)
      table.setValue(cells[a + 1 + i], between[i]);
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
  // Without a span the default update is returned, which asks for no redraw and no synthesis.
  return span ? interpolateRows(span->first, span->last) : TableUpdate{};
}
