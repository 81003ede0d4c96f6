/*
 * Keeps undo and redo states as complete parameter texts in two lists that share one index. Saving
 * appends a text and sets the index to that list's size; undo steps the index back and then
 * restores, redo restores and then steps forward. Restoring parses the text into the current
 * channel and then builds the frame table from its staging grid, and a revert takes the same two
 * steps from the kept file bytes.
 */
#include "MyDocument.h"
#include "StkText.h"
#include "VeltranoError.h"

void MyDocument::saveUndo() {
  takeSnapshot(_arrayUndo);
}

void MyDocument::saveRedo() {
  takeSnapshot(_arrayRedo);
}

void MyDocument::takeSnapshot(std::vector<std::string>& list) {
  // The text is made before the list is touched, so a save that throws leaves list and index
  // unchanged. With a limit of 3 and 3 entries held, the oldest is erased, the new one added and
  // the index becomes 3.
  std::string snapshot = Save_STK_FileType(1);
  if (!list.empty() && static_cast<std::int64_t>(list.size()) >= _nUndoRedoManCount)
    list.erase(list.begin());
  list.push_back(std::move(snapshot));
  _nUndoRedoIndex = static_cast<std::int32_t>(list.size());
}

std::uint8_t MyDocument::canUndo() const {
  return _nUndoRedoIndex > 0;
}

std::uint8_t MyDocument::canRedo() const {
  return _nUndoRedoIndex != -1 && _nUndoRedoIndex < static_cast<std::int64_t>(_arrayRedo.size());
}

void MyDocument::doUndo() {
  if (!canUndo()) return;
  --_nUndoRedoIndex;
  // The index follows whichever list grew last, so it may point past a shorter undo list.
  if (_nUndoRedoIndex < static_cast<std::int64_t>(_arrayUndo.size()))
    restoreSnapshot(_arrayUndo[_nUndoRedoIndex]);
}

void MyDocument::doRedo() {
  if (!canRedo()) return;
  // The index moves only after the restore, so if that throws the same entry is still next.
  restoreSnapshot(_arrayRedo[_nUndoRedoIndex]);
  ++_nUndoRedoIndex;
}

void MyDocument::Read_STK_FileTypeDoUndo(std::string_view snapshot) {
  applyParameterText(parseParameterText(snapshot, ParameterTextKind::Snapshot,
                                        m_Channel[kCurrentChannel].m_Parameters),
                     false);
}

void MyDocument::restoreSnapshot(const std::string& snapshot) {
  Read_STK_FileTypeDoUndo(snapshot);
  rebuildFromStagingGrid(false);
}

std::uint8_t MyDocument::canRevert() const {
  return _bDoRevert == 1 && _fileTypeName == "stk";
}

void MyDocument::doRevertDocumentToSaved() {
  if (_fileData.empty()) return;
  std::string reason;
  if (Read_STK_FileType(_fileData, &reason) != 0)
    throw VeltranoError("Error in reading the revert file", reason);
  rebuildFromStagingGrid(true);
}

// Snapshots carry their anchors as positions; a reverted version-50 file carries them by name.
// Either way the table is built from the staging grid, and its header stays white.
void MyDocument::rebuildFromStagingGrid(bool namedAnchors) {
  // Both flags are changed for this one build and put back on success and on failure alike.
  const std::uint8_t readFile = m_bReadFile;
  const std::uint8_t ver50 = m_bver50;
  m_bReadFile = 1;
  if (!namedAnchors) m_bver50 = 0;
  try {
    buildFrameTable();
  } catch (...) {
    m_bReadFile = readFile;
    m_bver50 = ver50;
    throw;
  }
  m_bReadFile = readFile;
  m_bver50 = ver50;
  if (const std::optional<std::int32_t> header = _dataTableDictionary.find(0)) {
    CellRows rows = _dataTableDictionary.rows(*header);
    for (CellRow& row : rows)
      row._nsbgColor = RGBAColor::white();
    _dataTableDictionary.setRows(*header, rows);
  }
}
