#pragma once

#include "AnalysisSettings.h"
#include "AtomicFile.h"
#include "Channels.h"
#include "Colors.h"
#include "FrameTable.h"
#include "UndoHistory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ParameterText;

// Channel roles.
enum ChannelIndex : int {
  kCurrentChannel = 0,
  kPreviousChannel = 1,
  kModelChannel = 2,
  kFactoryChannel = 3
};

// What making a document does about a missing configuration file: write it from the built-in
// settings (the workstation, and commands that save), or leave it missing (commands that only
// read must not leave a file behind).
enum class MissingConfiguration { LeaveAlone, Create };

// A parameter document: the frame table, the four channels, the undo history and every
// setting. The GUI thread owns it; background work gets copies.
class MyDocument {
public:
  // A new document with the built-in definitions, timing and settings.
  MyDocument();
  // A new document as the application makes one: the built-in settings, then the configuration
  // file applied when it is valid (otherwise the reason is in m_strConfigurationIgnored). A
  // missing file is written from the built-in settings when `missing` says so, as the
  // workstation's documents do; a failed write leaves its reason in m_strConfigurationWarning.
  explicit MyDocument(const std::filesystem::path& configurationPath, MissingConfiguration missing);

  FrameTable _dataTableDictionary;
  // Puts `table` in place of the frame table. Every whole replacement goes through here, so that
  // whoever holds cell addresses of the old table can tell that they must look again.
  void installFrameTable(FrameTable table);
  // How many times the frame table was replaced since the document was made.
  std::uint64_t tableGeneration() const { return m_nTableGeneration; }
  std::string _fileTypeName; // type name of the last file read or saved
  std::string _fileData;     // contents of the last file read or saved
  std::array<Channels, 4> m_Channel;
  std::uint8_t _bDoRevert = 0;
  std::uint8_t _bShowGridData = 1;
  std::uint8_t m_bver50 = 0;
  double m_dNewSampleRate = 0.0;
  double m_dNewLengthMS = 0.0;
  std::int32_t m_nNewUpdateIntervalMS = 0;
  std::array<RGBAColor, 15> m_bgColor{};      // row-group colours (entries 1 ... 8 used)
  std::array<RGBAColor, 15> m_ColorTracing{}; // tracing colours of the data-entry views
  std::int32_t _nindexModifyColumn = 1;
  std::int32_t _nDurationModifyColumn = 0;
  std::uint8_t m_bSaveAll = 1;  // 1: files carry all 48 parameters, 0: shown ones only
  std::uint8_t m_bReadFile = 0; // 1: the frame table is built from the staging grid
  AnalysisSettings m_analysis;

  std::filesystem::path fileURL;           // where a save goes; empty for an untitled document
  std::filesystem::path modelURL;          // the recording the model was read from, or empty
  std::filesystem::path configurationFile; // the application's settings; empty: none

  // Writes the application's configuration file from this document: 1, or 0 with the reason.
  std::uint8_t saveConfig(std::string* reason = nullptr) const;

  // What the last file read warns about, one line each: a recording that could not be
  // converted or lacks samples, values that did not fit, frames the file lacked. The window
  // shows it in the alert "error" while the document opens; empty when there is nothing.
  std::string m_strOpenWarning;
  void addOpenWarning(const std::string& warning);
  // Why the application's configuration file could not be written when this document was
  // created; empty when it was written or not due.
  std::string m_strConfigurationWarning;
  // Why the configuration file was not applied when this document was created (it could not be
  // read, or holds no valid image of this version): the built-in settings stay. Empty when it
  // was applied, or was missing and has been written.
  std::string m_strConfigurationIgnored;
  // The analysis settings of an applied configuration file that lay outside what the analyses
  // can use and were replaced by the built-in ones, one line each (replaceUnusableSettings).
  std::vector<std::string> m_configurationValuesUnused;

  // Loads the built-in definitions and timing into all four channels.
  void SetFileDefaultValues();

  Channels& getChannel(int index) { return m_Channel.at(index); }
  const Channels& getChannel(int index) const { return m_Channel.at(index); }

  // (Re)creates channel 0's staging grid of N + 2 rows filled with the configured defaults.
  // Throws VeltranoError(kMemoryError, ...) when the memory cannot be had.
  void SetUpDataGridMemory();

  // Reads a WAV file into channel 2: 0 on success, -1 when the bytes are not an accepted WAV
  // file (with the reason when they are RIFF/WAVE and asked for). On success fileURL names a
  // parameter file beside the recording.
  std::int32_t Read_WAVE_FileType(std::span<const std::byte> data, std::string* reason = nullptr);

  // Channel 0's signal as a mono 16-bit WAV file.
  std::vector<std::byte> save_Wave_FileType() const;

  // Keeps the current signal as the previous one (channel 0 into channel 1).
  void CopyCurrentToPrevious();

  // Builds the frame table from channel 0: the built-in values for a new document, the staging
  // grid and the announced anchors for a document read from a file (the grid is freed after).
  // Throws VeltranoError: named kMemoryError when the table does not fit in memory.
  void buildFrameTable();

  // The platform's change count: whether the document has unsaved changes.
  enum class Change { Done, Cleared };
  void updateChangeCount(Change change) { m_bEdited = change == Change::Done; }
  bool isDocumentEdited() const { return m_bEdited; }

  // Parameter texts. The writers walk the frame table and mark the document as changed; they
  // throw VeltranoError when the table lacks a frame of the grid. bSaveAll 0 writes the shown
  // parameters only.
  std::string Save_STK_FileType50(std::uint8_t bSaveAll); // file form: version 50
  std::string Save_STK_FileType(std::uint8_t bSaveAll);   // the older form: version 40
  static void EnterNumber(std::string& text, std::int32_t nNumber, std::uint8_t bCRLFOnly);
  static void EnterParameter(std::string& text, std::string_view strname);
  // Reads a parameter file into channel 0 and the staging grid: 0, or -1 (with the reason when
  // asked) leaving the document as it was. What the text lacked or held out of range is in
  // m_strOpenWarning. Running out of memory is no refusal of the text: it throws VeltranoError
  // named kMemoryError.
  std::int32_t Read_STK_FileType(std::string_view bytes, std::string* reason = nullptr);

  // The open operation: the bytes (of the file at fileURL) as a WAV model, else as a parameter
  // text; the frame table is then built by buildFrameTable(). 1 on success, with warnings in
  // m_strOpenWarning; on failure 0 with the reason in `error` (for RIFF/WAVE bytes, why the
  // recording was refused). Running out of memory throws VeltranoError named kMemoryError.
  std::uint8_t readFromData(const std::string& data, const std::string& typeName,
                            std::string* error);
  // The save operation: writes the version-50 text to `url` with writeFileAtomically; a failure
  // (a read-only file among them, unless `readOnly` says to overwrite it) leaves the old file as
  // it was. 1 on success; on failure 0 with the reason.
  std::uint8_t writeSafelyToURL(const std::filesystem::path& url, const std::string& typeName,
                                std::string* error,
                                ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);
  // The platform's save: writeSafelyToURL, then the document is at `url` and unchanged.
  std::uint8_t saveToURL(const std::filesystem::path& url, std::string* error,
                         ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);
  // Save Selected Only: the shown parameters' version-50 text written to `url` as the save
  // writes, as an export: the document keeps its file, its changed mark, what a revert reads
  // and whether it saves all parameters. 1 on success; on failure 0 with the reason.
  std::uint8_t exportSelectedToURL(const std::filesystem::path& url, std::string* error);

  // Undo and redo of the last ten edits (UndoHistory). Every edit calls saveUndo() once, before
  // it changes anything; that marks the document as changed. Undo and redo put back the frame
  // table, the time grid and the shown rows and their colours, and leave the changed mark as it
  // is; running out of memory throws VeltranoError named kMemoryError.
  void saveUndo();
  std::uint8_t canUndo() const;
  std::uint8_t canRedo() const;
  void doUndo();
  void doRedo();
  const UndoHistory& undoHistory() const { return m_undoHistory; }
  // Revert reads the document's file (fileURL) as it is on disk now; possible once a parameter
  // file was opened or saved. Throws VeltranoError naming the file when it cannot be read as a
  // parameter file; the caller synthesizes afterwards.
  std::uint8_t canRevert() const;
  void doRevertDocumentToSaved();

private:
  void restoreAnchors();
  std::string writeParameterText(std::int32_t version, std::uint8_t bSaveAll);
  void applyParameterText(ParameterText&& text, bool fromFile);
  EditState editState() const;
  void restoreEditState(const EditState& state);
  void rebuildFromStagingGrid();
  UndoHistory m_undoHistory;
  bool m_bEdited = false;
  std::uint64_t m_nTableGeneration = 0;
};
