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

  // Stores `cell` (its row's data, value and anchor) at `address` (frame 0 is the header).
  void replaceCellAt(const ImageAndTextCell& cell, CellAddress address);

  // Clamps every frame cell of `row` into its limits (crossed limits: the minimum wins);
  // row -1 (no row) does nothing. Records no undo step and leaves reloading to the caller.
  void checkDataRange(std::int32_t row);

  // `address` when it names a cell of the table; throws VeltranoError("Range Error", ...) when
  // it does not. The cell itself.
  CellAddress checkedAddress(CellAddress address) const;
  ImageAndTextCell cellAt(CellAddress address) const;

  FrameTable& table() { return m_document._dataTableDictionary; }

  // Table columns including the header column.
  std::int32_t columnCount() const;

private:
  MyDocument& m_document;
  FrameColumns m_columns;
};

// Checks a parameter row index; throws VeltranoError for one outside 0 ... 47.
void requireParameterRow(std::int32_t row);
