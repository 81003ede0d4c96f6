/*
 * Guards access to the frame table with a remembered generation number and column count. refresh()
 * records both, and contains() compares them with the document, so that the accessors and
 * setValue() answer none, null or false instead of reaching into a table that has been replaced.
 * No cell data is kept here; what a call returns is read from the document at that moment.
 */
#include "FrameColumns.h"

FrameColumns::FrameColumns(const MyDocument& document) {
  refresh(document);
}

bool FrameColumns::isCurrent(const MyDocument& document) const {
  // m_built keeps a default-constructed index, whose generation is 0, from passing as current for
  // a document also at generation 0.
  return m_built && m_generation == document.tableGeneration();
}

bool FrameColumns::refresh(const MyDocument& document) {
  if (isCurrent(document)) return false;
  m_count = document._dataTableDictionary.size();
  m_generation = document.tableGeneration();
  m_built = true;
  return true;
}

bool FrameColumns::contains(const MyDocument& document, CellAddress address) const {
  // The generation is compared first, since m_count says nothing about another table.
  return isCurrent(document) && address.frame < m_count &&
         document._dataTableDictionary.contains(address);
}

std::optional<std::int64_t> FrameColumns::time(const MyDocument& document,
                                               std::int32_t column) const {
  // Parameter 0 stands for the whole column here, as a time belongs to the frame and not to one
  // row.
  if (!contains(document, {column, 0})) return std::nullopt;
  return document._dataTableDictionary.time(column);
}

std::optional<ImageAndTextCell> FrameColumns::cell(const MyDocument& document,
                                                   CellAddress address) const {
  if (!contains(document, address)) return std::nullopt;
  return document._dataTableDictionary.cell(address);
}

std::optional<std::int32_t> FrameColumns::value(const MyDocument& document,
                                                CellAddress address) const {
  if (!contains(document, address)) return std::nullopt;
  return document._dataTableDictionary.value(address);
}

const FrameValues* FrameColumns::values(const MyDocument& document, std::int32_t column) const {
  if (!contains(document, {column, 0})) return nullptr;
  return &document._dataTableDictionary.values(column);
}

bool FrameColumns::setValue(MyDocument& document, CellAddress address, std::int32_t value) const {
  if (!contains(document, address)) return false;
  document._dataTableDictionary.setValue(address, value);
  return true;
}
