#include "MyDocument.h"
#include "StkText.h"
#include "VeltranoError.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::int32_t kFileVersion = 50;

// Frames are found by their time in ms: 0 is the header, k * interval is frame k. A gap in the
// table stops the save with an error.
std::int32_t frameOrThrow(const FrameTable& table, std::int64_t timeMs) {
  const std::optional<std::int32_t> frame = table.find(timeMs);
  if (!frame)
    throw VeltranoError("Error in saving the file",
                        "The frame table has no frame at " + std::to_string(timeMs) + " ms.");
  return *frame;
}

bool isAnchor(const FrameTable& table, CellAddress address) {
  return table.row(address)._bSelected == 1 && table.anchor(address) == 1;
}

} // namespace

// With bCRLFOnly set, nNumber is ignored and the line is ended. Every field brings its own tab,
// the last one too, so a line ends in tab, CR LF.
void MyDocument::EnterNumber(std::string& text, std::int32_t nNumber, std::uint8_t bCRLFOnly) {
  if (bCRLFOnly) {
    text += "\r\n";
    return;
  }
  text += std::to_string(nNumber);
  text += '\t';
}

void MyDocument::EnterParameter(std::string& text, std::string_view strname) {
  text += strname;
  text += '\t';
}

std::string MyDocument::Save_STK_FileType50(std::uint8_t bSaveAll) {
  return writeParameterText(kFileVersion, bSaveAll);
}

std::string MyDocument::Save_STK_FileType(std::uint8_t bSaveAll) {
  return writeParameterText(40, bSaveAll);
}

std::string MyDocument::writeParameterText(std::int32_t version, std::uint8_t bSaveAll) {
  Channels& channel = m_Channel[kCurrentChannel];
  const std::int64_t interval = channel.updateIntervalMS();
  const std::int32_t frameCount = std::max(channel.m_nColumnNum, 0);
  const FrameTable& table = _dataTableDictionary;
  const std::int32_t header = frameOrThrow(table, 0);
  std::vector<std::int32_t> frames;
  frames.reserve(static_cast<std::size_t>(frameCount));
  // k starts at 1 because time 0 belongs to the header; at an interval of 10 the frames lie at 10,
  // 20, 30 ms. The product is formed in 64 bits.
  for (std::int64_t k = 1; k <= frameCount; ++k)
    frames.push_back(frameOrThrow(table, k * interval));

  std::int32_t anchors = 0;
  for (const std::int32_t frame : frames)
    for (int p = 0; p < kParameterCount; ++p)
      anchors += isAnchor(table, {frame, p});

  std::string text;
  EnterNumber(text, truncateToInt32(channel.m_dLengthMS), 0);
  EnterNumber(text, truncateToInt32(channel.m_dSampleRate), 0);
  EnterNumber(text, static_cast<std::int32_t>(interval), 0);
  EnterNumber(text, 0, 1);

  EnterNumber(text, channel.m_bCascade_Parallel, 0);
  EnterNumber(text, anchors, 0);
  // These zeros fill fields 2 to 8, so the version lands in field 9, where the reader looks for
  // it.
  for (int i = 0; i < 7; ++i)
    EnterNumber(text, 0, 0);
  EnterNumber(text, version, 0);
  EnterNumber(text, 0, 1);

  for (int i = 0; i < 10; ++i) {
    EnterNumber(text, truncateToInt32(m_bgColor[i].red * 255.0), 0);
    EnterNumber(text, truncateToInt32(m_bgColor[i].green * 255.0), 0);
    EnterNumber(text, truncateToInt32(m_bgColor[i].blue * 255.0), 0);
  }
  EnterNumber(text, 0, 1);

  for (int p = 0; p < kParameterCount; ++p) {
    EnterNumber(text, table.row({header, p})._bSelected, 0);
    // The lines break after parameters 9, 19, 29, 39 and the last, which gives the 10, 10, 10, 10
    // and 8 flags the reader requires.
    if (p % 10 == 9 || p == kParameterCount - 1) EnterNumber(text, 0, 1);
  }

  // Without anchors not even an empty line is written, and the reader then expects the name line
  // here.
  if (anchors > 0) {
    std::int32_t written = 0;
    std::int32_t shownBefore = 0; // shown cells visited before the current one
    for (std::size_t f = 0; f < frames.size(); ++f) {
      for (int p = 0; p < kParameterCount; ++p) {
        const CellAddress cell{frames[f], p};
        // Version 50 names the parameter and the zero-based frame. Other versions give the number
        // of shown cells before the anchor: with 3 shown parameters in each frame, the second one
        // in frame 2 is 2 * 3 + 1 = 7.
        if (isAnchor(table, cell)) {
          if (version == kFileVersion)
            EnterParameter(text, table.row(cell)._strName.str() + "," + std::to_string(f));
          else
            EnterNumber(text, shownBefore, 0);
          if (++written % 10 == 0) EnterNumber(text, 0, 1);
        }
        shownBefore += table.row(cell)._bSelected == 1;
      }
    }
    // Ends the last, partly filled line. After exactly 10 or 20 anchors it adds an empty line,
    // which the reader consumes as well.
    EnterNumber(text, 0, 1);
  }

  for (const CellRow& row : table.rows(header))
    if (bSaveAll == 1 || row._bSelected == 1) EnterParameter(text, row._strName.str());
  EnterNumber(text, 0, 1);

  for (const std::int32_t frame : frames) {
    const CellRows& rows = table.rows(frame);
    const FrameValues& values = table.values(frame);
    // Each frame's own shown flags choose its columns, while the names above follow the header's.
    // The two must match, or values would stand under the wrong names.
    for (int p = 0; p < kParameterCount; ++p)
      if (bSaveAll == 1 || rows[p]._bSelected == 1) EnterNumber(text, values[p], 0);
    EnterNumber(text, 0, 1);
  }

  updateChangeCount(Change::Done);
  return text;
}

// Returns 0, or -1 with the reason for a refused text. Lack of memory is thrown instead, so that
// it is not reported as a bad file.
std::int32_t MyDocument::Read_STK_FileType(std::string_view bytes, std::string* reason) {
  try {
    if (!isValidUtf8(bytes))
      throw VeltranoError("Error in reading the file", "The file is neither WAV nor UTF-8 text.");
    // Line 0 of a parameter file holds three fields; text without them is some other file.
    const std::string_view lineZero = bytes.substr(0, bytes.find('\n'));
    if (std::ranges::count(lineZero, '\t') < 2)
      throw VeltranoError("Error in reading the file",
                          "The file is not a WAV file or parameter file.");
    applyParameterText(parseParameterText(bytes, m_Channel[kCurrentChannel].m_Parameters), true);
    return 0;
  } catch (const VeltranoError& error) {
    if (error.name == kMemoryError) throw;
    if (reason) *reason = error.reason;
    return -1;
  } catch (const std::bad_alloc&) {
    throw VeltranoError(std::string(kMemoryError),
                        "Unable to allocate memory for the parameter file's frames");
  }
}

void MyDocument::applyParameterText(ParameterText&& text, bool fromFile) {
  Channels& channel = m_Channel[kCurrentChannel];
  // The new dimensions must be in the channel before the grid is set up; this copy brings the old
  // ones back when that is refused.
  const Channels saved = channel;
  channel.m_dLengthMS = text.lengthMS;
  channel.m_dSampleRate = text.sampleRate;
  channel.m_nUpdateIntervalMS = text.intervalMS;
  channel.m_nColumnNum = text.frames;
  try {
    SetUpDataGridMemory();
  } catch (const VeltranoError&) {
    channel = saved;
    throw;
  }
  // The text may hold fewer rows than it announces; grid rows past its end keep what
  // SetUpDataGridMemory put there.
  std::copy(text.rows.begin(), text.rows.end(), channel.m_snppDataImage_Col_Row.begin());

  channel.m_bCascade_Parallel = text.cascadeParallel;
  channel.m_nNumberofAnchors = text.announcedAnchors;
  // Both anchor stores are replaced. The parser fills at most one of them, so anchors from an
  // earlier text do not linger in the other.
  channel.m_pAnchorPosition = std::move(text.anchorPositions);
  channel.m_AnchorPositionDict = std::move(text.anchorNames);
  std::copy(text.groupColours.begin(), text.groupColours.end(), m_bgColor.begin());
  for (int p = 0; p < kParameterCount; ++p)
    channel.m_Parameters[p].bSelected = text.shown[p];
  channel.m_nParameterNumber = text.shownCount;
  // Only a text from a file sets the version and save-all flags and replaces the open warnings.
  if (fromFile) {
    m_bver50 = text.version == "50" ? 1 : 0;
    m_bSaveAll = text.namedColumns == kParameterCount ? 1 : 0;
    m_strOpenWarning.clear();
    for (const std::string& warning : text.warnings)
      addOpenWarning(warning);
  }
}
