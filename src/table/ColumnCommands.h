#pragma once

#include "TableUpdate.h"
#include "document/MyDocument.h"

#include <vector>

// Where modifyColumns puts its new frames (the document's _nindexModifyColumn).
enum ColumnLocation : int { kAtBeginning = 0, kAfterSelection = 1, kAtEnd = 2 };

// Inserting and removing frame columns. Both keep the frame keys a gapless run of multiples
// of the interval, so frames keep their order and anchors move with them. Each is one undo step
// when it changes the table, and none when it changes nothing (then the document stays
// unchanged too).
class ColumnCommands {
public:
  explicit ColumnCommands(MyDocument& document) : m_document(document) {}

  // Inserts _nDurationModifyColumn / interval new frames at the place _nindexModifyColumn
  // names; "after the selection" goes after the lowest selected column (the header column
  // counts as column 1) and with no selection changes nothing; so does a duration shorter
  // than one interval.
  TableUpdate modifyColumns(const std::vector<int>& selectedColumns);

  // Removes every column from the lowest to the highest selected one. Throws
  // VeltranoError("No Column Selected", ...) when no column is selected.
  TableUpdate _editRemoveColumns(const std::vector<int>& selectedColumns);

private:
  TableUpdate install(FrameTable table);

  MyDocument& m_document;
};
