#include "EnterAllData.h"

#include "FrameColumns.h"
#include "TableRows.h"
#include "dsp/PixelMath.h"
#include "dsp/SpectrogramLevels.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr int kFormants = 5;
// f1 ... f5 and a1f ... a5f, formant k at index k.
constexpr std::array<std::int32_t, kFormants> kFormantRows = {kF1, kF2, kF3, kF4, kF5};
constexpr std::array<std::int32_t, kFormants> kAmplitudeRows = {kA1F, kA2F, kA3F, kA4F, kA5F};
// The amplitudes' scale: the dynamic range's levels become 0 ... 90 dB.
constexpr int kAmplitudeFullScale = 90;

void limitRows(MyDocument& document, std::span<const std::int32_t> rows) {
  TableRows table(document);
  for (const std::int32_t row : rows)
    table.checkDataRange(row);
}

std::int16_t toInt16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// The table frames the formant frames fall into, in formant-frame order.
std::vector<std::int32_t> formantTargets(std::int32_t formantFrames, std::int32_t frames) {
  std::vector<std::int32_t> targets;
  targets.reserve(static_cast<std::size_t>(std::max(formantFrames, 0)));
  for (std::int32_t j = 0; j < formantFrames; ++j)
    targets.push_back(tableFrameOfFormantFrame(j, formantFrames, frames));
  return targets;
}

std::vector<std::int32_t> risingUnique(std::vector<std::int32_t> frames) {
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

std::int32_t tableFrames(const FrameColumns& columns) {
  return std::max(columns.count() - 1, 0);
}

} // namespace

ModelSpectrogram computeModelSpectrogram(std::span<const float> samples, double sampleRate,
                                         const AnalysisSettings& settings, SpectrogramSize size,
                                         int threads, std::stop_token stop) {
  return {computeSpectrogram(samples, sampleRate, settings, size, threads, std::move(stop)),
          settings.m_nSpecfrequencyRange, settings.m_nSpecDynamicRange};
}

std::int32_t tableFrameOfFormantFrame(std::int32_t j, std::int32_t formantFrames,
                                      std::int32_t frames) {
  if (formantFrames <= 0) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(j) * frames / formantFrames) + 1;
}

std::vector<std::int32_t> enterPitchTrack(MyDocument& document, const PitchTrack& pitch) {
  const FrameColumns columns(document);
  const auto count = static_cast<std::int32_t>(
      std::min<std::int64_t>({tableFrames(columns), pitch.m_nFrameCount,
                              static_cast<std::int64_t>(pitch.m_hdPitchFile.size())}));
  std::vector<std::int32_t> written;
  for (std::int32_t i = 0; i < count; ++i) {
    // f0 is kept in tenths of a hertz.
    const std::int64_t tenths = static_cast<std::int64_t>(truncToInt(pitch.m_hdPitchFile[i])) * 10;
    columns.setValue(document, {i + 1, kF0},
                     static_cast<std::int32_t>(
                         std::clamp<std::int64_t>(tenths, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max())));
    written.push_back(i + 1);
  }
  return written;
}

std::vector<std::int32_t> enterFormantTracks(MyDocument& document, const ModelSpectrogram& model) {
  const FrameColumns columns(document);
  const std::vector<FormantFrame>& formants = model.spectrogram.m_phsnFormants;
  const std::vector<std::int32_t> targets =
      formantTargets(static_cast<std::int32_t>(formants.size()), tableFrames(columns));
  for (int k = 0; k < kFormants; ++k)
    for (std::size_t j = 0; j < formants.size(); ++j)
      columns.setValue(document, {targets[j], kFormantRows[k]}, formants[j][k]);
  limitRows(document, kFormantRows);
  return risingUnique(targets);
}

std::vector<std::int32_t> enterFormantAmplitudes(MyDocument& document,
                                                 const ModelSpectrogram& model) {
  const FrameColumns columns(document);
  const Spectrogram& s = model.spectrogram;
  const std::int32_t formantFrames = static_cast<std::int32_t>(s.m_phsnFormants.size());
  const std::vector<std::int32_t> targets = formantTargets(formantFrames, tableFrames(columns));
  const std::int64_t rows = s.m_rSpectrogram.bottom - s.m_rSpectrogram.top;
  const std::int64_t spectrogramColumns = s.m_rSpectrogram.right - s.m_rSpectrogram.left;
  for (int k = 0; k < kFormants; ++k)
    for (std::int32_t j = 0; j < formantFrames; ++j) {
      const std::optional<std::int32_t> formant =
          columns.value(document, {targets[j], kFormantRows[k]});
      if (!formant) continue;
      // The formant's row on the spectrogram's frequency axis, and formant frame j's column.
      const std::int64_t row = model.frequencyRange > 0 ? static_cast<std::int64_t>(*formant) *
                                                              rows / model.frequencyRange
                                                        : rows;
      const std::int64_t column = static_cast<std::int64_t>(j) * spectrogramColumns / formantFrames;
      const int amplitude =
          GetSpectrogramAmplitue(s.m_phdDataFile, s.m_rSpectrogram, static_cast<int>(rows),
                                 static_cast<int>(spectrogramColumns), model.dynamicRange,
                                 kAmplitudeFullScale, Point{toInt16(row), toInt16(column)});
      columns.setValue(document, {targets[j], kAmplitudeRows[k]}, amplitude);
    }
  limitRows(document, kAmplitudeRows);
  return risingUnique(targets);
}

void enterAllData(MyDocument& document, const PitchTrack& pitch, const ModelSpectrogram& model) {
  enterPitchTrack(document, pitch);
  enterFormantTracks(document, model);
  enterFormantAmplitudes(document, model);
}
