#include "DocumentOpen.h"

#include "DocumentLimits.h"
#include "InputFile.h"
#include "VeltranoError.h"
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <span>

namespace {

// How much of a recording is read to find its data chunk before the rest: more than any
// recorder's list and format chunks take.
constexpr std::size_t kRecordingHeadBytes = 64 << 10;

VeltranoError tooLongForTable(std::int32_t frameIntervalMS) {
  return VeltranoError("Error in reading the file",
                       "The recording is too long for a parameter table of " +
                           std::to_string(frameIntervalMS) +
                           " ms frames: open a shorter recording.");
}

// Refuses a recording whose header gives more samples than a table of `frameIntervalMS` frames
// can follow, from the sizes alone: a few header bytes must not make the whole file be read
// and converted first.
void refuseOverlongRecording(const InputFile& file, std::int32_t frameIntervalMS) {
  const std::string head = file.head(kRecordingHeadBytes);
  const std::optional<WaveChunks> chunks =
      parseWaveChunks(std::as_bytes(std::span(head.data(), head.size())));
  if (!chunks || file.size() < chunks->dataOffset) return; // the full read says what is wrong
  std::uint64_t held = file.size() - chunks->dataOffset;
  if (!chunks->streamed) held = std::min<std::uint64_t>(held, chunks->announcedBytes);
  const double lengthMS =
      static_cast<double>(held / chunks->format.blockAlign) * 1000.0 / chunks->format.sampleRate;
  // Named as the refusal of the whole read is, so that both read the same.
  if (!(lengthMS / frameIntervalMS <= static_cast<double>(kMaxFrames)))
    throw VeltranoError(std::string(kUnknownFileError), tooLongForTable(frameIntervalMS).reason);
}

// The file's bytes, refused before they are read when there are more of them than a recording
// (or, for anything else, a parameter file) may have, or, given `frameIntervalMS`, when a
// recording is longer than a table of such frames can follow.
std::string readDocumentBytes(const std::filesystem::path& path,
                              std::optional<std::int32_t> frameIntervalMS = std::nullopt) {
  const InputFile file(path, std::string(kUnreadableFileError));
  if (file.size() == 0) throw VeltranoError(std::string(kUnknownFileError), "the file is empty");
  const std::string head = file.head(12);
  if (isRiffWave(std::as_bytes(std::span(head.data(), head.size())))) {
    if (frameIntervalMS) refuseOverlongRecording(file, *frameIntervalMS);
    return file.readAll(kMaxRecordingBytes, "a recording");
  }
  return file.readAll(kMaxParameterFileBytes, "a parameter file");
}

std::unique_ptr<MyDocument> configuredDocument(const DocumentConfiguration& configuration) {
  if (!configuration.file) return std::make_unique<MyDocument>();
  return std::make_unique<MyDocument>(*configuration.file, configuration.missing);
}

// Every failure of the build is the one alert, with the failure's reason as its message; only
// running out of memory keeps its own name, so that it is reported as what it is.
void buildTable(MyDocument& doc) {
  try {
    doc.buildFrameTable();
  } catch (const VeltranoError& e) {
    if (e.name == kMemoryError) throw;
    throw VeltranoError(std::string(kTableBuildError), e.reason);
  }
}

// The WAV branch of the open: the recording becomes the model, and the table gets frames of
// the model's length at the configured defaults. False when the bytes are no WAV file, with
// the reason when they are RIFF/WAVE.
bool openWaveModel(MyDocument& doc, std::span<const std::byte> data, std::string* refusal) {
  if (doc.Read_WAVE_FileType(data, refusal) != 0) return false;
  layOutForModel(doc);
  return true;
}

} // namespace

void layOutForModel(MyDocument& doc) {
  Channels& current = doc.m_Channel[kCurrentChannel];
  Channels& model = doc.m_Channel[kModelChannel];
  const std::int32_t interval = model.updateIntervalMS();
  const double frames = model.m_dLengthMS / interval;
  if (!(frames <= static_cast<double>(kMaxFrames))) throw tooLongForTable(interval);
  current.m_dLengthMS = model.m_dLengthMS;
  current.m_nUpdateIntervalMS = interval;
  current.m_nColumnNum = static_cast<std::int32_t>(frames);
  doc.SetUpDataGridMemory();
}

std::unique_ptr<MyDocument> newDocument(const DocumentConfiguration& configuration) {
  std::unique_ptr<MyDocument> doc = configuredDocument(configuration);
  buildTable(*doc);
  return doc;
}

std::unique_ptr<MyDocument> openDocumentFile(const std::filesystem::path& path,
                                             const DocumentConfiguration& configuration,
                                             TableUse use) {
  std::unique_ptr<MyDocument> doc = configuredDocument(configuration);
  const std::string bytes =
      readDocumentBytes(path, doc->m_Channel[kModelChannel].updateIntervalMS());
  doc->fileURL = path;
  std::string reason;
  if (!doc->readFromData(bytes, "stk", &reason))
    throw VeltranoError(std::string(kUnknownFileError), reason);
  const bool hasModel = doc->m_Channel[kModelChannel].m_hData != nullptr;
  if (hasModel) doc->modelURL = path;
  if (use == TableUse::Needed || !hasModel) buildTable(*doc);
  return doc;
}

std::uint8_t MyDocument::readFromData(const std::string& data, const std::string& typeName,
                                      std::string* error) {
  installFrameTable({});
  m_strOpenWarning.clear();
  bool isRecording = false;
  try {
    std::string waveRefusal;
    std::string textRefusal;
    isRecording =
        openWaveModel(*this, std::as_bytes(std::span(data.data(), data.size())), &waveRefusal);
    if (!isRecording && Read_STK_FileType(data, &textRefusal) != 0) {
      // A recording that was refused says why; the text reader's complaint about its bytes
      // would not help.
      if (error) *error = waveRefusal.empty() ? textRefusal : waveRefusal;
      return 0;
    }
  } catch (const VeltranoError& e) {
    if (e.name == kMemoryError) throw;
    if (error) *error = e.reason;
    return 0;
  }
  m_bReadFile = 1;
  _fileTypeName = typeName;
  // Reverting reads a parameter text back; a recording's samples live in the model channel, and
  // a second copy of its bytes would double a long recording's memory.
  if (isRecording)
    _fileData.clear();
  else
    _fileData = data;
  // A parameter file just opened can be reverted to at once.
  _bDoRevert = isRecording ? 0 : 1;
  return 1;
}

void loadModelRecording(MyDocument& document, const std::filesystem::path& path) {
  const std::string bytes = readDocumentBytes(path);
  Channels model = document.m_Channel[kModelChannel];
  std::vector<std::string> warnings;
  std::string refusal;
  if (!readWaveModel(model, std::as_bytes(std::span(bytes.data(), bytes.size())), warnings,
                     &refusal))
    throw VeltranoError(std::string(kUnknownFileError),
                        refusal.empty() ? "The file is not a WAV recording." : refusal);
  document.m_Channel[kModelChannel] = std::move(model);
  document.modelURL = path;
  document.m_strOpenWarning.clear();
  for (const std::string& warning : warnings)
    document.addOpenWarning(warning);
}

void setModelSamples(Channels& model, std::span<const float> samples, double rate) {
  if (!(rate > 0) || !std::isfinite(rate))
    throw VeltranoError(std::string(kUnknownFileError), "the sample rate must be above 0 Hz");
  // As a WAV file read into the model leaves it: float samples, with the spare zero bytes past
  // the end that the reader gives every recording.
  constexpr std::size_t kSpareBytes = 100;
  auto block = std::make_shared<MemoryBlock>(samples.size() * sizeof(float) + kSpareBytes);
  std::copy(samples.begin(), samples.end(), block->as<float>().begin());
  model.m_hData = std::move(block);
  model.m_dSampleRate = rate;
  model.m_dwFileLength = static_cast<double>(samples.size());
  model.m_dLengthMS = model.m_dwFileLength * 1000 / rate;
  model.m_nChannelType = 1;
  model.m_pPitchTrack.reset();
  model.m_pRateCopies = makeRateCopies();
}

std::unique_ptr<MyDocument> documentForRecording(std::span<const float> samples, double rate,
                                                 const DocumentConfiguration& configuration,
                                                 TableUse use) {
  std::unique_ptr<MyDocument> doc = configuredDocument(configuration);
  setModelSamples(doc->m_Channel[kModelChannel], samples, rate);
  doc->updateChangeCount(MyDocument::Change::Done);
  layOutForModel(*doc);
  if (use == TableUse::Needed) buildTable(*doc);
  return doc;
}
