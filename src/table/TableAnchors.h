#pragma once

#include "TableUpdate.h"
#include "document/MyDocument.h"

#include <cstdint>
#include <vector>

// The anchor commands. None is an undo step or marks the document as changed: anchors are
// marks for interpolation, not edits of values.
class TableAnchors {
public:
  explicit TableAnchors(MyDocument& document) : m_document(document) {}

  // Anchors the clicked cell when it is a frame cell of a shown row (hidden rows are drawn too
  // thin to be clicked). True when the cell was reached; it then needs redrawing.
  bool addAnchor(CellAddress cell);
  bool removeAnchor(CellAddress cell);

  // Clears the anchors of every row from the lowest to the highest selected one.
  TableUpdate _anchorRemoveSelection(const std::vector<int>& selectedRows);
  TableUpdate _anchorRemoveAll();

private:
  bool setAnchor(CellAddress cell, std::uint8_t anchor);
  void clearRows(int first, int last);

  MyDocument& m_document;
};
