#include "table/EnterAllData.h"

#include "CellStates.h"
#include "FrameReadout.h"
#include "TableDocuments.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

PitchTrack pitchTrack(std::vector<double> hz, int frameCount) {
  PitchTrack track;
  track.m_hdPitchFile = std::move(hz);
  track.m_nFrameCount = frameCount;
  track.m_dPitchStepSize = 10.0;
  track.m_bHavePitch = true;
  return track;
}

// A spectrogram of `columns` x `rows` levels, level(c, r) at c * rows + r, with one formant
// frame per column, over 0 ... frequencyRange Hz with dynamic range 35 dB.
ModelSpectrogram spectrogram(int columns, int rows, std::vector<FormantFrame> formants,
                             std::int32_t frequencyRange = 5000) {
  ModelSpectrogram model;
  Spectrogram& s = model.spectrogram;
  s.m_nDisplayRange = columns;
  s.m_nDisplayVerticalRange = rows;
  s.m_nFormantsFrames = static_cast<std::int32_t>(formants.size());
  s.m_rSpectrogram = {0, 0, static_cast<std::int16_t>(rows), static_cast<std::int16_t>(columns)};
  s.m_phdDataFile.assign(static_cast<std::size_t>(columns) * rows, 0.0);
  s.m_phsnFormants = std::move(formants);
  s.m_bHaveSpectrogram = true;
  s.m_bHaveFormants = true;
  model.frequencyRange = frequencyRange;
  model.dynamicRange = 35;
  return model;
}

void setLevel(ModelSpectrogram& model, int column, int row, double level) {
  model.spectrogram
      .m_phdDataFile[static_cast<std::size_t>(column) * model.spectrogram.m_nDisplayVerticalRange +
                     row] = level;
}

FormantFrame formants(std::int16_t f1, std::int16_t f2, std::int16_t f3, std::int16_t f4,
                      std::int16_t f5) {
  return {f1, f2, f3, f4, f5, 0};
}

std::vector<int> frameRange(int first, int last) {
  std::vector<int> frames(static_cast<std::size_t>(last - first + 1));
  std::iota(frames.begin(), frames.end(), first);
  return frames;
}

struct PitchCase {
  const char* what;
  std::vector<double> hz;
  int frameCount;
  int tableFrames;
  std::vector<int> f0; // the table's f0 row afterwards; the built-in f0 is 1000
};

void PrintTo(const PitchCase& c, std::ostream* out) {
  *out << c.what;
}

class PitchTrackEntered : public ::testing::TestWithParam<PitchCase> {};

} // namespace

TEST_P(PitchTrackEntered, AsWholeHertzInTenthsFrameByFrame) {
  const PitchCase& c = GetParam();
  MyDocument document = tableDocument(c.tableFrames);
  const std::vector<std::int32_t> written =
      enterPitchTrack(document, pitchTrack(c.hz, c.frameCount));
  EXPECT_THAT(rowValues(document, kF0), ElementsAreArray(c.f0));
  const int entered = std::min(c.frameCount, c.tableFrames);
  EXPECT_THAT(written, ElementsAreArray(frameRange(1, entered)));
  for (const auto& [key, frame] : keyedFrames(document))
    EXPECT_EQ(frame[kF0].text, std::to_string(frame[kF0]._nValue)) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PitchTrackEntered,
    ::testing::Values(
        // 123.9 Hz enters 1230; the frames after the track keep their f0.
        PitchCase{"OneFrameOf123Point9Hz", {123.9}, 1, 3, {1230, 1000, 1000}},
        // Unvoiced frames enter 0, and 40 Hz enters 400 below f0's minimum of 500; the track
        // stops at the last table frame.
        PitchCase{"ALongerTrackFillsEveryFrame",
                  {100.0, 0.0, 250.7, 40.2, 300.0, 310.0},
                  6,
                  4,
                  {1000, 0, 2500, 400}},
        // The track's array has room beyond its frames, which are not entered.
        PitchCase{
            "OnlyTheTracksFrames", {120.0, 130.5, 200.0, 200.0}, 2, 4, {1200, 1300, 1000, 1000}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PitchTrackEntered, EachFrameTakesThePitchFrameAtItsOwnTimeWhenTheStepDiffers) {
  struct Case {
    int tableFrames;
    int intervalMS;
    std::vector<int> f0;
    int writtenFrames;
  };
  // Pitch frames of 10 ms: 100, 110, ... 150 Hz.
  const Case cases[] = {
      {8, 5, {1000, 1000, 1100, 1100, 1200, 1200, 1300, 1300}, 8},
      {3, 20, {1000, 1200, 1400}, 3},
      // The track ends at 60 ms: the frames after it keep their f0.
      {5, 25, {1000, 1200, 1500, 1000, 1000}, 3},
  };
  for (const Case& c : cases) {
    MyDocument document = tableDocument(c.tableFrames, c.intervalMS);
    const std::vector<std::int32_t> written =
        enterPitchTrack(document, pitchTrack({100.0, 110.0, 120.0, 130.0, 140.0, 150.0}, 6));
    EXPECT_THAT(rowValues(document, kF0), ElementsAreArray(c.f0)) << c.intervalMS;
    EXPECT_THAT(written, ElementsAreArray(frameRange(1, c.writtenFrames))) << c.intervalMS;
  }
}

TEST(EnterFormantTracks, ATableLongerThanTheModelTakesTheFormantsAtTheirTimes) {
  // A 100-ms model, ten formant frames of 10 ms, under a table of 20 frames of 10 ms.
  MyDocument document = tableDocument(20);
  Channels& model = document.getChannel(kModelChannel);
  model.m_hData = std::make_shared<MemoryBlock>(1103 * sizeof(float));
  model.m_dLengthMS = 100.0;
  std::vector<FormantFrame> frames;
  for (int j = 0; j < 10; ++j)
    frames.push_back(formants(static_cast<std::int16_t>(300 + 10 * j), 1000, 2500, 3300, 3800));
  ModelSpectrogram model10 = spectrogram(10, 10, frames);

  EXPECT_THAT(enterFormantTracks(document, model10), ElementsAreArray(frameRange(1, 10)));
  EXPECT_THAT(enterFormantAmplitudes(document, model10), ElementsAreArray(frameRange(1, 10)));
  std::vector<int> f1 = {300, 310, 320, 330, 340, 350, 360, 370, 380, 390};
  f1.resize(20, 500);
  EXPECT_THAT(rowValues(document, kF1), ElementsAreArray(f1));

  // A table shorter than the model takes the formant frames up to its end only.
  MyDocument shorter = tableDocument(5, 10);
  shorter.getChannel(kModelChannel) = model;
  EXPECT_THAT(enterFormantTracks(shorter, model10), ElementsAreArray(frameRange(1, 5)));
  EXPECT_THAT(rowValues(shorter, kF1), ElementsAre(300, 310, 320, 330, 340));
}

TEST(EnterFormantTracks, SixHundredFormantFramesOverTwentyFramesLeaveEachTheLastOfItsThirty) {
  MyDocument document = tableDocument(20);
  std::vector<FormantFrame> frames;
  for (int j = 0; j < 600; ++j)
    frames.push_back(formants(static_cast<std::int16_t>(200 + j),
                              static_cast<std::int16_t>(1000 + j), 2500, 3300, 3800));
  const std::vector<std::int32_t> written =
      enterFormantTracks(document, spectrogram(600, 10, frames));

  std::vector<int> f1, f2;
  for (int frame = 1; frame <= 20; ++frame) {
    f1.push_back(200 + 30 * frame - 1);
    f2.push_back(1000 + 30 * frame - 1);
  }
  EXPECT_THAT(rowValues(document, kF1), ElementsAreArray(f1));
  EXPECT_THAT(rowValues(document, kF2), ElementsAreArray(f2));
  EXPECT_THAT(rowValues(document, kF5), ElementsAreArray(std::vector<int>(20, 3800)));
  EXPECT_THAT(written, ElementsAreArray(frameRange(1, 20)));
}

TEST(EnterFormantTracks, FewerFormantFramesThanFramesLeaveTheFramesBetweenAsTheyWere) {
  MyDocument document = tableDocument(6);
  const std::vector<std::int32_t> written =
      enterFormantTracks(document, spectrogram(3, 10,
                                               {formants(300, 900, 2400, 3400, 4000),
                                                formants(310, 910, 2410, 3410, 4010),
                                                formants(320, 920, 2420, 3420, 4020)}));
  EXPECT_THAT(rowValues(document, kF1), ElementsAre(300, 500, 310, 500, 320, 500));
  EXPECT_THAT(written, ElementsAre(1, 3, 5));
}

TEST(EnterFormantTracks, LimitsTheFiveRowsToTheirRangesWithTheirTexts) {
  MyDocument document = tableDocument(2);
  // -1 marks a formant not found; f2 above its maximum of 3000, f5 above 4999.
  enterFormantTracks(
      document,
      spectrogram(2, 10, {formants(-1, 3200, 2500, 3300, 5200), formants(250, 600, -1, -1, -1)}));
  EXPECT_THAT(rowValues(document, kF1), ElementsAre(200, 250));
  EXPECT_THAT(rowValues(document, kF2), ElementsAre(3000, 600));
  EXPECT_THAT(rowValues(document, kF3), ElementsAre(2500, 1200));
  EXPECT_THAT(rowValues(document, kF5), ElementsAre(4999, 1200));
  EXPECT_EQ(frameAt(document, "10")[kF1].text, "200");
  EXPECT_EQ(frameAt(document, "10")[kF2].text, "3000");
}

TEST(EnterFormantTracks, ASpectrogramWithoutFormantTracksEntersNothing) {
  MyDocument document = tableDocument(4);
  const std::vector<CellState> before = cellStates(document);
  EXPECT_TRUE(enterFormantTracks(document, spectrogram(4, 10, {})).empty());
  EXPECT_EQ(cellStates(document), before);
}

TEST(EnterFormantAmplitudes, ReadTheLevelAtEachFormantRescaledToNinetyAndLimited) {
  // 10 rows over 0 ... 2500 Hz: a formant of F Hz lies in row F * 10 / 2500.
  MyDocument document = tableDocument(1);
  setRow(document, kF1, {500});  // row 2
  setRow(document, kF2, {2500}); // at the top of the range: above the last row
  setRow(document, kF3, {2499}); // row 9, the last
  setRow(document, kF4, {2600}); // above the range
  setRow(document, kF5, {1200}); // row 4
  const int avBefore = rowValues(document, kAV)[0];
  const int apvBefore = rowValues(document, kAPV)[0];
  ModelSpectrogram model = spectrogram(1, 10, {formants(0, 0, 0, 0, 0)}, 2500);
  for (int row = 0; row < 10; ++row)
    setLevel(model, 0, row, 35.0); // the dynamic range: 90, more than a1f ... a5f may hold
  setLevel(model, 0, 2, 10.0);     // 90 / 35 x 10 = 25.7
  setLevel(model, 0, 9, 30.0);     // 77.1

  const std::vector<std::int32_t> written = enterFormantAmplitudes(document, model);
  EXPECT_EQ(rowValues(document, kA1F)[0], 25);
  EXPECT_EQ(rowValues(document, kA2F)[0], 0);
  EXPECT_EQ(rowValues(document, kA3F)[0], 77);
  EXPECT_EQ(rowValues(document, kA4F)[0], 0);
  EXPECT_EQ(rowValues(document, kA5F)[0], 87) << "a level of 90 is limited to the maximum";
  EXPECT_EQ(frameAt(document, "10")[kA5F].text, "87");
  EXPECT_EQ(rowValues(document, kAV)[0], avBefore);
  EXPECT_EQ(rowValues(document, kAPV)[0], apvBefore);
  EXPECT_THAT(written, ElementsAre(1));
}

TEST(EnterFormantAmplitudes, EachFrameReadsTheColumnOfTheLastFormantFrameFallingIntoIt) {
  // Four columns over two frames: columns 0, 1 fall into frame 1, columns 2, 3 into frame 2.
  MyDocument document = tableDocument(2);
  setRow(document, kF1, {500, 500}); // row 1 of 10 over 5000 Hz
  ModelSpectrogram model = spectrogram(4, 10, std::vector<FormantFrame>(4), 5000);
  for (int column = 0; column < 4; ++column)
    setLevel(model, column, 1, 7.0 * (column + 1)); // 18, 36, 54, 72 on the 90 scale
  enterFormantAmplitudes(document, model);
  EXPECT_THAT(rowValues(document, kA1F), ElementsAre(36, 72));
}

TEST(EnterAllData, ReadsTheAmplitudesAtTheFormantsAsEnteredAndLimited) {
  // The formant frame's f1 of 100 Hz is entered as f1's minimum, 200 Hz: row 2 of 50 rows over
  // 5000 Hz, not row 1.
  MyDocument document = tableDocument(3);
  ModelSpectrogram model = spectrogram(1, 50, {formants(100, 1500, 2500, 3500, 4500)}, 5000);
  setLevel(model, 0, 1, 35.0);
  setLevel(model, 0, 2, 14.0); // 36 on the 90 scale
  const int avBefore = rowValues(document, kAV)[0];

  enterAllData(document, pitchTrack({150.0, 160.0}, 2), model);
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(1500, 1600, 1000));
  EXPECT_THAT(rowValues(document, kF1), ElementsAre(200, 500, 500));
  EXPECT_EQ(rowValues(document, kA1F)[0], 36);
  EXPECT_EQ(rowValues(document, kAV)[0], avBefore);
  EXPECT_FALSE(document.canUndo()) << "the caller records the undo step";
}

TEST(TableFrameOfFormantFrame, SpreadsTheFormantFramesEvenlyInExactArithmetic) {
  // 2 frames over 98 formant frames: frame 49 is the first of the second half, which the
  // quotient 2 / 98 taken first in floating point would put in frame 1.
  EXPECT_EQ(tableFrameOfFormantFrame(48, 98, 2), 1);
  EXPECT_EQ(tableFrameOfFormantFrame(49, 98, 2), 2);
  EXPECT_EQ(tableFrameOfFormantFrame(97, 98, 2), 2);
  EXPECT_EQ(tableFrameOfFormantFrame(3, 4, 6), 5);
}
