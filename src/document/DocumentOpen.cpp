#include "MyDocument.h"
#include "VeltranoError.h"

namespace {

// A one-hour table at 10 ms: a recording whose table would be longer cannot be traced.
constexpr double kMostFrames = 360000;

// The WAV branch of the open: the recording becomes the model, and the table gets frames of
// the model's length at the configured defaults.
bool openWaveModel(MyDocument& doc, std::span<const std::byte> data) {
  if (doc.Read_WAVE_FileType(data) != 0) return false;
  Channels& current = doc.m_Channel[kCurrentChannel];
  Channels& model = doc.m_Channel[kModelChannel];
  const std::int32_t interval = model.updateIntervalMS();
  const double frames = model.m_dLengthMS / interval;
  if (!(frames <= kMostFrames))
    throw VeltranoError("Error in reading the file",
                        "The recording is too long for a parameter table: open a recording of "
                        "at most one hour.");
  current.m_dLengthMS = model.m_dLengthMS;
  current.m_nUpdateIntervalMS = interval;
  current.m_nColumnNum = static_cast<std::int32_t>(frames);
  doc.SetUpDataGridMemory();
  return true;
}

} // namespace

std::uint8_t MyDocument::readFromData(std::span<const std::byte> data,
                                      const std::string& typeName) {
  _dataTableDictionary.clear();
  m_strOpenWarning.clear();
  if (!openWaveModel(*this, data)) return 0;
  m_bReadFile = 1;
  _fileTypeName = typeName;
  _fileData.assign(reinterpret_cast<const char*>(data.data()), data.size());
  return 1;
}
