#pragma once

#include "FrameColumns.h"
#include "document/MyDocument.h"

#include <cstdint>
#include <vector>

// Row access to the frame table as the table shows it: row r is parameter r, table column k
// the k-th frame in time order (0 the header), and there are as many columns as frames.
class TableRows {
public:
  explicit TableRows(MyDocument& document) : m_document(document), m_columns(document) {}

  // The addresses of row `row`'s cells in every frame column 1 ... (column count - 1), in
  // column order.
  std::vector<CellAddress> rowCellsArray(std::int32_t row) const;

  // Stores `cell` (its row's data, value and anchor) at `row` of table column `col` (0 is the
  // header).
  void replaceCellAt(const ImageAndTextCell& cell, std::int32_t row, std::int32_t col);

  // Clamps every frame cell of `row` into its limits (crossed limits: the minimum wins);
  // row -1 (no row) does nothing. Takes no snapshot and leaves reloading to the caller.
  void checkDataRange(std::int32_t row);

  // The address of the cell at `row` of table column `col`, and the cell itself.
  CellAddress addressAt(std::int32_t row, std::int32_t col) const;
  ImageAndTextCell cellAt(std::int32_t row, std::int32_t col) const;

  FrameTable& table() { return m_document._dataTableDictionary; }

  // Table columns including the header column.
  std::int32_t columnCount() const;

private:
  MyDocument& m_document;
  FrameColumns m_columns;
};

// Checks a parameter row index; throws VeltranoError for one outside 0 ... 47.
void requireParameterRow(std::int32_t row);
