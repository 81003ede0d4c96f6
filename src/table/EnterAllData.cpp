/*
 * Fills the frame table from an analysed recording: pitch into f0, formant tracks into the formant
 * rows, and spectrogram levels into the amplitude rows. Pitch is pulled, each table frame looking
 * up its pitch frame, while formants are pushed, each formant frame being assigned a target table
 * frame by formantTargets. The amplitude step uses the same targets but reads the formants back
 * from the table, so it depends on enterFormantTracks having run before it. Values go through a
 * FrameColumns index built at the start of each step.
 */
#include "EnterAllData.h"

#include "FrameColumns.h"
#include "TableRows.h"
#include "dsp/PixelMath.h"
#include "dsp/SpectrogramLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// Saturates instead of wrapping: 40000 becomes 32767, where a plain narrowing would turn it into a
// negative coordinate and so point at another place in the spectrogram.
std::int16_t toInt16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// The index counts the header as a column, so one is taken off; an empty index gives 0 and not -1.
std::int32_t tableFrames(const FrameColumns& columns) {
  return std::max(columns.count() - 1, 0);
}

// The table frame (1 ... frames) that sounds at `timeMS`: frame k from (k - 1) x interval on;
// 0 past the table's end.
std::int32_t tableFrameAt(double timeMS, std::int32_t intervalMS, std::int32_t frames) {
  // At an interval of 10 ms, 25 ms gives floor(2.5) + 1 = frame 3. The range is tested while the
  // number is still a double, so a value too large for an int32 is never converted.
  const double frame = std::floor(timeMS / intervalMS) + 1.0;
  return frame >= 1.0 && frame <= frames ? static_cast<std::int32_t>(frame) : 0;
}

// The table frames the formant frames fall into, in formant-frame order (0 for none). They are
// spread evenly over the table when it is as long as the model, and placed by time otherwise.
std::vector<std::int32_t> formantTargets(const MyDocument& document, std::int32_t formantFrames,
                                         std::int32_t frames) {
  const Channels& table = document.getChannel(kCurrentChannel);
  const Channels& model = document.getChannel(kModelChannel);
  const double modelLengthMS = model.m_dLengthMS;
  // Placing by time needs a model with data and a positive length, and an interval of at least 1
  // because tableFrameAt divides by it. If any of these fails, or the lengths are equal, the
  // frames are spread evenly.
  const bool byTime = model.m_hData != nullptr && modelLengthMS > 0.0 &&
                      table.m_nUpdateIntervalMS >= 1 && modelLengthMS != table.m_dLengthMS;
  std::vector<std::int32_t> targets;
  targets.reserve(static_cast<std::size_t>(std::max(formantFrames, 0)));
  // By time, formant frame 30 of 500 in a model of 1000 ms lies at 60 ms, which is table frame 7
  // at an interval of 10 ms.
  for (std::int32_t j = 0; j < formantFrames; ++j)
    targets.push_back(
        byTime ? tableFrameAt(j * modelLengthMS / formantFrames, table.m_nUpdateIntervalMS, frames)
               : tableFrameOfFormantFrame(j, formantFrames, frames));
  return targets;
}

std::vector<std::int32_t> risingUnique(std::vector<std::int32_t> frames) {
  // Target 0 stands for no table frame, so it must not be reported as written.
  std::erase(frames, 0);
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

// The pitch frame that table frame `frame` (1 ... N) takes: the one at the frame's time, which
// is frame - 1 when the pitch step is the table's interval.
std::int64_t pitchFrameOf(std::int32_t frame, std::int32_t intervalMS, double pitchStepMS) {
  // A step of 0 or less cannot be divided by, so it is treated like equal steps. Otherwise, with
  // an interval of 10 ms and a pitch step of 5 ms, table frame 4 starts at 30 ms and takes pitch
  // frame 6.
  if (pitchStepMS <= 0.0 || pitchStepMS == intervalMS) return frame - 1;
  return static_cast<std::int64_t>(
      std::floor(static_cast<double>(frame - 1) * intervalMS / pitchStepMS));
}

} // namespace

ModelSpectrogram computeModelSpectrogram(std::span<const float> samples, double sampleRate,
                                         const AnalysisSettings& settings, SpectrogramSize size,
                                         int threads, std::stop_token stop) {
  // The two settings are copied along with the result, so that its rows and levels are still read
  // on the right scale after the document's settings change.
  return {computeSpectrogram(samples, sampleRate, settings, size, threads, std::move(stop)),
          settings.m_nSpecfrequencyRange, settings.m_nSpecDynamicRange};
}

std::int32_t tableFrameOfFormantFrame(std::int32_t j, std::int32_t formantFrames,
                                      std::int32_t frames) {
  // With no formant frames there is nothing to divide by, and 0 means no table frame. The product
  // below is formed in 64 bits so that long tracks do not overflow it.
  if (formantFrames <= 0) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(j) * frames / formantFrames) + 1;
}

std::vector<std::int32_t> enterPitchTrack(MyDocument& document, const PitchTrack& pitch) {
  const FrameColumns columns(document);
  const std::int32_t intervalMS = document.getChannel(kCurrentChannel).m_nUpdateIntervalMS;
  // The smaller of the stated count and the values actually held, so that no index runs past the
  // end of m_hdPitchFile.
  const std::int64_t pitchFrames = std::min<std::int64_t>(
      pitch.m_nFrameCount, static_cast<std::int64_t>(pitch.m_hdPitchFile.size()));
  std::vector<std::int32_t> written;
  for (std::int32_t frame = 1; frame <= tableFrames(columns); ++frame) {
    const std::int64_t i = pitchFrameOf(frame, intervalMS, pitch.m_dPitchStepSize);
    // The pitch index does not fall as the table frame rises, so the first one past the track ends
    // the loop. Later table frames keep their f0.
    if (i < 0 || i >= pitchFrames) break;
    // f0 is kept in tenths of a hertz.
    const std::int64_t tenths =
        static_cast<std::int64_t>(truncToInt(pitch.m_hdPitchFile[static_cast<std::size_t>(i)])) *
        10;
    // A pitch of 123.7 Hz arrives here as 1230. The multiplication was done in 64 bits, and the
    // result is limited to what the cell's int32 can hold.
    columns.setValue(document, {frame, kF0},
                     static_cast<std::int32_t>(
                         std::clamp<std::int64_t>(tenths, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max())));
    written.push_back(frame);
  }
  return written;
}

std::vector<std::int32_t> enterFormantTracks(MyDocument& document, const ModelSpectrogram& model) {
  const FrameColumns columns(document);
  const std::vector<FormantFrame>& formants = model.spectrogram.m_phsnFormants;
  const std::vector<std::int32_t> targets =
      formantTargets(document, static_cast<std::int32_t>(formants.size()), tableFrames(columns));
  // The order of j matters: when several formant frames share a table frame, each overwrites the
  // one before and the last remains.
  for (int k = 0; k < kFormants; ++k)
    for (std::size_t j = 0; j < formants.size(); ++j)
      if (targets[j] != 0)
        columns.setValue(document, {targets[j], kFormantRows[k]}, formants[j][k]);
  limitRows(document, kFormantRows);
  return risingUnique(targets);
}

std::vector<std::int32_t> enterFormantAmplitudes(MyDocument& document,
                                                 const ModelSpectrogram& model) {
  const FrameColumns columns(document);
  const Spectrogram& s = model.spectrogram;
  const std::int32_t formantFrames = static_cast<std::int32_t>(s.m_phsnFormants.size());
  const std::vector<std::int32_t> targets =
      formantTargets(document, formantFrames, tableFrames(columns));
  const std::int64_t rows = s.m_rSpectrogram.bottom - s.m_rSpectrogram.top;
  const std::int64_t spectrogramColumns = s.m_rSpectrogram.right - s.m_rSpectrogram.left;
  for (int k = 0; k < kFormants; ++k)
    for (std::int32_t j = 0; j < formantFrames; ++j) {
      if (targets[j] == 0) continue;
      // Read from the table and not from the track, so the level is taken at the frequency the
      // table ended up with, after later formant frames overwrote it and the row was limited.
      const std::optional<std::int32_t> formant =
          columns.value(document, {targets[j], kFormantRows[k]});
      if (!formant) continue;
      // The formant's row on the spectrogram's frequency axis, and formant frame j's column.
      const std::int64_t row = model.frequencyRange > 0 ? static_cast<std::int64_t>(*formant) *
                                                              rows / model.frequencyRange
                                                        : rows;
      // Formant frame 30 of 600 over 1200 columns reads column 60. The row is scaled in the same
      // way: 1000 Hz in a range of 5000 Hz over 250 rows gives row 50. A frequency range of 0 or
      // less cannot be divided by and gives the row count itself, as a formant exactly at the
      // range would.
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

// The amplitudes must come last, since they are looked up at the formants in the table; run
// earlier, they would belong to the old formants.
void enterAllData(MyDocument& document, const PitchTrack& pitch, const ModelSpectrogram& model) {
  enterPitchTrack(document, pitch);
  enterFormantTracks(document, model);
  enterFormantAmplitudes(document, model);
}
