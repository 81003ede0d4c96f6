/*
 * Writes one mouse stroke into the frame table while it is being drawn. Construction saves the
 * undo step before any value changes, draw() writes the pointer's raw values and remembers the
 * frames, and finish() limits the chosen rows in just those frames. Both refresh the column index
 * first, since an index of an older table finds no cells.
 */
#include "DrawingStroke.h"

#include <algorithm>
#include <optional>

DrawingStroke::DrawingStroke(MyDocument& document, std::vector<std::int32_t> parameters,
                             std::vector<std::int32_t> limitedRows)
    : m_document(document), m_parameters(std::move(parameters)),
      m_limitedRows(std::move(limitedRows)) {
  m_document.saveUndo();
}

void DrawingStroke::draw(std::int32_t frame, std::int32_t value) {
  m_columns.refresh(m_document);
  // Place 0 is the header frame, which holds no values.
  if (frame < 1 || frame >= m_columns.count()) return;
  for (const std::int32_t parameter : m_parameters)
    m_columns.setValue(m_document, {frame, parameter}, value);
  // The search keeps the list rising and free of repeats: a pointer passing frames 5, 6 and 5
  // leaves 5, 6, so finish() visits each frame once.
  const auto at = std::lower_bound(m_drawnFrames.begin(), m_drawnFrames.end(), frame);
  if (at == m_drawnFrames.end() || *at != frame) m_drawnFrames.insert(at, frame);
}

std::size_t DrawingStroke::finish() {
  m_columns.refresh(m_document);
  std::size_t limited = 0;
  for (const std::int32_t frame : m_drawnFrames)
    for (const std::int32_t row : m_limitedRows) {
      const std::optional<ImageAndTextCell> cell = m_columns.cell(m_document, {frame, row});
      if (!cell) continue;
      // std::clamp needs ordered bounds. If a cell's maximum lies below its minimum, the minimum
      // serves as both, so a range of 10 to 4 gives 10.
      const std::int32_t value =
          std::clamp(cell->_nValue, cell->_nMinValue, std::max(cell->_nMinValue, cell->_nMaxValue));
      if (value == cell->_nValue) continue;
      m_columns.setValue(m_document, {frame, row}, value);
      ++limited;
    }
  return limited;
}
