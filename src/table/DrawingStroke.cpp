#include "DrawingStroke.h"

#include "TableRows.h"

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
}

void DrawingStroke::finish() {
  TableRows rows(m_document);
  for (const std::int32_t row : m_limitedRows)
    rows.checkDataRange(row);
}
