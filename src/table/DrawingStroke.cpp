#include "DrawingStroke.h"

DrawingStroke::DrawingStroke(MyDocument& document, std::vector<std::int32_t> parameters)
    : m_document(document), m_parameters(std::move(parameters)) {
  m_document.saveUndo();
}

void DrawingStroke::draw(std::int32_t frame, std::int32_t value) {
  m_columns.refresh(m_document);
  // Place 0 is the header frame, which holds no values.
  if (frame < 1 || frame >= m_columns.count()) return;
  for (const std::int32_t parameter : m_parameters)
    if (ImageAndTextCell* cell = m_columns.cell(m_document, {frame, parameter})) {
      cell->_nValue = value;
      cell->setInttoStringValue(value);
    }
}

void DrawingStroke::finish() {
  m_document.saveRedo();
}
