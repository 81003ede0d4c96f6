#pragma once

#include "AnalysisSettings.h"
#include "Channels.h"
#include "Colors.h"
#include "FrameTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Channel roles.
enum ChannelIndex : int { kCurrentChannel = 0, kPreviousChannel = 1, kModelChannel = 2,
                          kFactoryChannel = 3 };

// A parameter document: the frame table, the four channels, the undo and redo snapshots and
// every setting. The GUI thread owns it; background work gets copies.
class MyDocument {
public:
  // A new document with the built-in definitions, timing and settings.
  MyDocument();

  FrameTable _dataTableDictionary;
  std::string _fileTypeName;      // type name of the last file read or saved
  std::string _fileData;          // contents of the last file read or saved
  std::vector<std::string> _arrayUndo;
  std::vector<std::string> _arrayRedo;
  std::int32_t _nUndoRedoManCount = 10;
  std::int32_t _nUndoRedoIndex = -1;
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

  std::filesystem::path fileURL; // where a save goes; empty for an untitled document
  std::string fileType = "stk";
  // The alert the window shows ("error", this message, "Close") while a document opens whose
  // recording could not be converted; empty when there is none.
  std::string m_strOpenWarning;

  // Loads the built-in definitions and timing into all four channels.
  void SetFileDefaultValues();

  Channels& getChannel(int index) { return m_Channel.at(index); }
  const Channels& getChannel(int index) const { return m_Channel.at(index); }

  // (Re)creates channel 0's staging grid of N + 2 rows filled with the configured defaults.
  // Throws VeltranoError("Memory Error", ...) when the memory cannot be had.
  std::uint8_t SetUpDataGridMemory();

  // The open operation: reads `data` (the file at fileURL) as a WAV model; channel 0 then gets
  // the model's length and the staging grid of configured defaults. Returns 1 on success.
  // Throws VeltranoError when the table for the file cannot be had.
  std::uint8_t readFromData(std::span<const std::byte> data, const std::string& typeName);

  // Reads a WAV file into channel 2: 0 on success, -1 when the bytes are not an accepted WAV
  // file. On success fileURL names a parameter file beside the recording.
  std::int32_t Read_WAVE_FileType(std::span<const std::byte> data);

  // Channel 0's signal as a mono 16-bit WAV file.
  std::vector<std::byte> save_Wave_FileType() const;

  // Keeps the current signal as the previous one (channel 0 into channel 1).
  void CopyCurrentToPrevious();

  // Builds the frame table from channel 0: the built-in values for a new document, the staging
  // grid and the announced anchors for a document read from a file (the grid is freed after).
  void buildFrameTable();

  // The platform's change count: whether the document has unsaved changes.
  enum class Change { Done, Cleared };
  void updateChangeCount(Change change) { m_bEdited = change == Change::Done; }
  bool isDocumentEdited() const { return m_bEdited; }

private:
  void restoreAnchors();
  bool m_bEdited = false;
};
