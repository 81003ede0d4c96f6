#include "DocumentLimits.h"
#include "InputFile.h"
#include "MyDocument.h"
#include "VeltranoError.h"

#include <algorithm>
#include <new>

void MyDocument::saveUndo() {
  m_undoHistory.record(editState());
  updateChangeCount(Change::Done);
}

std::uint8_t MyDocument::canUndo() const {
  return m_undoHistory.canUndo();
}

std::uint8_t MyDocument::canRedo() const {
  return m_undoHistory.canRedo();
}

void MyDocument::doUndo() {
  if (!canUndo()) return;
  restoreEditState(m_undoHistory.undo(editState()));
}

void MyDocument::doRedo() {
  if (!canRedo()) return;
  restoreEditState(m_undoHistory.redo());
}

EditState MyDocument::editState() const {
  const Channels& channel = m_Channel[kCurrentChannel];
  EditState state{.table = _dataTableDictionary,
                  .lengthMS = channel.m_dLengthMS,
                  .sampleRate = channel.m_dSampleRate,
                  .intervalMS = channel.m_nUpdateIntervalMS,
                  .frames = channel.m_nColumnNum,
                  .cascadeParallel = channel.m_bCascade_Parallel};
  // The header frame says which rows are shown, as a saved file does.
  const std::optional<std::int32_t> header = _dataTableDictionary.find(0);
  for (int p = 0; p < kParameterCount; ++p)
    state.shown[p] = header ? _dataTableDictionary.row({*header, p})._bSelected
                            : channel.m_Parameters[p].bSelected;
  std::copy_n(m_bgColor.begin(), state.groupColours.size(), state.groupColours.begin());
  return state;
}

// The table comes back with its rows laid out as a table read from a file is: from the present
// definitions with the state's shown rows and colours, the header white.
void MyDocument::restoreEditState(const EditState& state) {
  FrameTable table = state.table;
  Channels& channel = m_Channel[kCurrentChannel];
  ParameterSet definitions = channel.m_Parameters;
  std::int32_t shownCount = 0;
  for (int p = 0; p < kParameterCount; ++p) {
    definitions[p].bSelected = state.shown[p];
    shownCount += state.shown[p];
  }
  CellRows header = headerRows(definitions);
  CellRows rows = frameRows(definitions);
  for (int p = 0; p < kParameterCount; ++p) {
    const std::optional<int> group = parameterGroupColour(p);
    rows[p]._nsbgColor = group ? state.groupColours[*group] : RGBAColor::white();
    rows[p]._mColor = {};
  }
  try {
    table.relayRows(header, rows);
  } catch (const std::bad_alloc&) {
    throw VeltranoError(std::string(kMemoryError), "Unable to allocate memory for the undo");
  }
  installFrameTable(std::move(table));
  channel.m_Parameters = definitions;
  channel.m_nParameterNumber = shownCount;
  channel.m_dLengthMS = state.lengthMS;
  channel.m_dSampleRate = state.sampleRate;
  channel.m_nUpdateIntervalMS = state.intervalMS;
  channel.m_nColumnNum = state.frames;
  channel.m_bCascade_Parallel = state.cascadeParallel;
  std::copy(state.groupColours.begin(), state.groupColours.end(), m_bgColor.begin());
}

std::uint8_t MyDocument::canRevert() const {
  return _bDoRevert == 1 && _fileTypeName == "stk";
}

void MyDocument::doRevertDocumentToSaved() {
  // The file as it is on disk now: another program may have written it since it was read or
  // saved here.
  constexpr const char* kRevertError = "Error in reading the revert file";
  const auto refuse = [&](const std::string& reason) {
    throw VeltranoError(kRevertError, fileURL.filename().string() + ": " + reason);
  };
  std::string text;
  try {
    text = InputFile(fileURL, kRevertError).readAll(kMaxParameterFileBytes, "a parameter file");
  } catch (const VeltranoError& e) {
    refuse(e.reason);
  }
  std::string reason;
  if (Read_STK_FileType(text, &reason) != 0) refuse(reason);
  rebuildFromStagingGrid();
  _fileData = text;
}

// A reverted version-50 file carries its anchors by name; its table is built from the staging
// grid, and its header stays white.
void MyDocument::rebuildFromStagingGrid() {
  const std::uint8_t readFile = m_bReadFile;
  m_bReadFile = 1;
  try {
    buildFrameTable();
  } catch (...) {
    m_bReadFile = readFile;
    throw;
  }
  m_bReadFile = readFile;
  if (const std::optional<std::int32_t> header = _dataTableDictionary.find(0)) {
    CellRows rows = _dataTableDictionary.rows(*header);
    for (CellRow& row : rows)
      row._nsbgColor = RGBAColor::white();
    _dataTableDictionary.setRows(*header, rows);
  }
}
