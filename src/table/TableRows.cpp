#include "TableRows.h"

#include "document/VeltranoError.h"

#include <algorithm>

void requireParameterRow(std::int32_t row) {
  if (row < 0 || row >= kParameterCount)
    throw VeltranoError("Range Error", "There is no parameter row " + std::to_string(row) + ".");
}

std::int32_t TableRows::columnCount() const {
  return m_columns.count();
}

Frame& TableRows::frameOfColumn(std::int32_t col) {
  Frame* frame = m_columns.frame(m_document, col);
  if (!frame)
    throw VeltranoError("Range Error", "There is no frame column " + std::to_string(col) + ".");
  return *frame;
}

ImageAndTextCell& TableRows::cellAt(std::int32_t row, std::int32_t col) {
  requireParameterRow(row);
  return frameOfColumn(col)[row];
}

std::vector<ImageAndTextCell*> TableRows::rowCellsArray(std::int32_t row) {
  requireParameterRow(row);
  const std::int32_t columns = columnCount();
  std::vector<ImageAndTextCell*> cells;
  cells.reserve(static_cast<std::size_t>(std::max(columns - 1, 0)));
  for (std::int32_t col = 1; col < columns; ++col)
    cells.push_back(&frameOfColumn(col)[row]);
  return cells;
}

void TableRows::replaceCellAt(const ImageAndTextCell& cell, std::int32_t row, std::int32_t col) {
  cellAt(row, col) = cell;
}

void TableRows::checkDataRange(std::int32_t row) {
  if (row == -1) return;
  for (ImageAndTextCell* cell : rowCellsArray(row)) {
    if (cell->_nValue > cell->_nMaxValue) cell->_nValue = cell->_nMaxValue;
    if (cell->_nValue < cell->_nMinValue) cell->_nValue = cell->_nMinValue;
    cell->setInttoStringValue(cell->_nValue);
  }
}
