#include "DocumentLimits.h"
#include "MyDocument.h"
#include "VeltranoError.h"

#include <span>

namespace {

// The WAV branch of the open: the recording becomes the model, and the table gets frames of
// the model's length at the configured defaults. False when the bytes are no WAV file.
bool openWaveModel(MyDocument& doc, std::span<const std::byte> data) {
  if (doc.Read_WAVE_FileType(data) != 0) return false;
  Channels& current = doc.m_Channel[kCurrentChannel];
  Channels& model = doc.m_Channel[kModelChannel];
  const std::int32_t interval = model.updateIntervalMS();
  const double frames = model.m_dLengthMS / interval;
  if (!(frames <= static_cast<double>(kMaxFrames)))
    throw VeltranoError("Error in reading the file",
                        "The recording is too long for a parameter table of " +
                            std::to_string(interval) + " ms frames: open a shorter recording.");
  current.m_dLengthMS = model.m_dLengthMS;
  current.m_nUpdateIntervalMS = interval;
  current.m_nColumnNum = static_cast<std::int32_t>(frames);
  doc.SetUpDataGridMemory();
  return true;
}

} // namespace

std::uint8_t MyDocument::readFromData(const std::string& data, const std::string& typeName,
                                      std::string* error) {
  installFrameTable({});
  m_strOpenWarning.clear();
  try {
    if (!openWaveModel(*this, std::as_bytes(std::span(data.data(), data.size()))) &&
        !readParameterTextData(data, error))
      return 0;
  } catch (const VeltranoError& e) {
    if (error) *error = e.reason;
    return 0;
  }
  m_bReadFile = 1;
  _fileTypeName = typeName;
  _fileData = data;
  return 1;
}

std::uint8_t MyDocument::readParameterTextData(const std::string& data, std::string* error) {
  std::string reason;
  if (Read_STK_FileType(data, &reason) == 0) return 1;
  if (error) *error = reason;
  return 0;
}
