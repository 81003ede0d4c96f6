// Fuzz target: the open operation (WAV first, then parameter text) and the frame-table build on
// whatever it accepted, with the invariants every opened document keeps.
#include "FuzzSupport.h"
#include "document/DocumentLimits.h"
#include "document/MyDocument.h"
#include "document/WaveFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

// A recording's table is all defaults: a larger one only slows the fuzzing run.
constexpr std::int32_t kBuiltFrames = 256;

bool isWholeCount(double value) {
  return std::isfinite(value) && value >= 0.0 && value == std::floor(value);
}

// The model holds the samples of the file's data chunk and no more than it can hold.
void checkModel(const Channels& model, const WaveChunks& wave) {
  check(isWholeCount(model.m_dwFileLength));
  check(model.m_dwFileLength * wave.format.blockAlign <= static_cast<double>(wave.dataBytes));
  check(model.m_hData != nullptr);
  check(static_cast<double>(model.m_hData->as<float>().size()) >= model.m_dwFileLength);
  check(std::isfinite(model.m_dLengthMS) && model.m_dLengthMS >= 0.0);
}

// Channel 0 describes a table of whole frames that fits the document limits.
void checkTable(MyDocument& doc, std::size_t size) {
  Channels& current = doc.getChannel(kCurrentChannel);
  check(current.m_nColumnNum >= 0 && current.m_nColumnNum <= kMaxFrames);
  check(current.updateIntervalMS() >= 1);
  if (current.m_nColumnNum > kBuiltFrames) return;
  allowingRefusals(size, [&] {
    doc.buildFrameTable();
    check(doc._dataTableDictionary.size() == current.m_nColumnNum + 1);
  });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MyDocument doc;
  if (!openFuzzedBytes(data, size, doc)) return 0;
  if (const std::optional<WaveChunks> wave =
          parseWaveChunks(std::as_bytes(std::span(data, size)))) {
    const Channels& model = doc.getChannel(kModelChannel);
    checkModel(model, *wave);
    const Channels& current = doc.getChannel(kCurrentChannel);
    check(current.m_dLengthMS == model.m_dLengthMS);
    check(current.m_nColumnNum <= model.m_dLengthMS / current.m_nUpdateIntervalMS);
  }
  checkTable(doc, size);
  return 0;
}
