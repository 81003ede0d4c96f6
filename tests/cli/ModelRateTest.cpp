/*
 * Checks that analyses do not depend on the rate at which a recording was made. The same sound at
 * 48000 Hz and 11025 Hz goes through the formants and pitch commands; the printed rows are parsed
 * into numbers and summarised by a median or a count of voiced frames, then compared within a
 * tolerance. Further tests cover an 8000-Hz recording with the sixth formant shown and hidden, and
 * a sample rate that is refused.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "document/ConfigurationImage.h"
#include "document/WaveFile.h"
#include "table/ApplySettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
// "Front left" of the alsa-utils sounds as recorded, and its 11025-Hz copy made with sox.
const std::string kRecorded = kDataDir + "/front-left-48000.wav";
const std::string kCopy = kDataDir + "/front-left-11025.wav";

// A failed run is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value. The caller still gets whatever rows were printed.
std::vector<std::vector<double>> commandRows(const std::vector<std::string>& args) {
  const CliRun run = cli(args);
  EXPECT_EQ(run.code, 0) << run.err;
  return csvRows(run.out);
}

// The median of column `column` over the rows that hold a value there (empty entries are -1).
double median(const std::vector<std::vector<double>>& rows, std::size_t column) {
  // Zeros and the -1 of empty entries are left out, so gaps in a track do not pull the median
  // down.
  std::vector<double> values;
  for (const auto& row : rows)
    if (row[column] > 0.0) values.push_back(row[column]);
  // With no values the result is 0, which the callers' checks for a positive median then catch.
  if (values.empty()) return 0.0;
  // Puts just the middle element in its sorted place. For an even count that is the upper of the
  // two middle values: the third smallest of four.
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Column 1 of the pitch rows is f0, which is above 0 in a voiced frame.
long voicedFrames(const std::vector<std::vector<double>>& rows) {
  return std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row[1] > 0.0; });
}

TEST(ModelRate, ARecordingAndItsCopyAtTheSynthesisRateGiveTheSameFormants) {
  const auto recorded = commandRows({"formants", kRecorded, "--no-config"});
  const auto copy = commandRows({"formants", kCopy, "--no-config"});
  ASSERT_EQ(recorded.size(), copy.size());
  // Columns 2 to 4 hold F1 to F3, hence f - 1 in the messages. The tolerance is 5 %, or 25 Hz at a
  // median of 500 Hz.
  for (std::size_t f = 2; f <= 4; ++f) {
    const double expected = median(copy, f);
    // Two empty tracks would otherwise agree at 0.
    EXPECT_GT(expected, 0.0);
    EXPECT_NEAR(median(recorded, f), expected, 0.05 * expected) << "F" << f - 1;
  }
  // The times are the recording's own.
  EXPECT_NEAR(recorded.back()[1], copy.back()[1], 0.5);
  // The last row starts one frame before the end of 1480 ms: 100 rows would put it at 1465.2 ms.
  EXPECT_NEAR(recorded.back()[1], 1480.0 * (recorded.size() - 1) / recorded.size(), 1.0);
}

TEST(ModelRate, ARecordingAndItsCopyAtTheSynthesisRateGiveTheSameVoicedFrames) {
  const auto recorded = commandRows({"pitch", kRecorded, "--no-config"});
  const auto copy = commandRows({"pitch", kCopy, "--no-config"});
  ASSERT_EQ(recorded.size(), copy.size());
  const long expected = voicedFrames(copy);
  // A minimum number of voiced frames, so that the 10 % allowed below compares real tracks.
  EXPECT_GT(expected, 20);
  EXPECT_NEAR(voicedFrames(recorded), expected, 0.1 * expected);
  EXPECT_EQ(recorded.back()[0], copy.back()[0]) << "the same frame times";
}

TEST(ModelRate, ShowingTheSixthFormantLeavesTheFormantsOfAnEightKilohertzModel) {
  const TempDir dir;
  for (const int shown : {0, 1}) {
    MyDocument settings;
    // The two runs differ in this flag alone, and the files are named 0.cfg and 1.cfg after it.
    // The flag must be set before AdjustSampleRate is called.
    settings.getChannel(kCurrentChannel).m_Parameters[kF6].bSelected = shown;
    AdjustSampleRate(settings); // as the parameters sheet does
    const std::vector<std::uint8_t> image = buildConfigurationImage(settings);
    std::ofstream(dir / (std::to_string(shown) + ".cfg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
  }
  const std::string model = kDataDir + "/front-left-8000.wav";
  const auto hidden = commandRows({"formants", model, "--config", (dir / "0.cfg").string()});
  const auto shown = commandRows({"formants", model, "--config", (dir / "1.cfg").string()});
  // Two empty results would also be equal.
  ASSERT_FALSE(hidden.empty());
  EXPECT_EQ(shown, hidden);
  // F1 ... F3 are found, at the 11025-Hz settings' 5000 Hz at most.
  for (std::size_t f = 2; f <= 4; ++f) {
    EXPECT_GT(median(shown, f), 0.0) << "F" << f - 1;
    // 4000 Hz is half the recording's rate, the highest frequency it can contain.
    EXPECT_LT(median(shown, f), 4000.0) << "F" << f - 1;
  }
}

TEST(ModelRate, ARecordingFasterThanAnyRecordingIsRefusedNamingTheFile) {
  TempDir dir;
  const std::string path = (dir / "fast.wav").string();
  // 4000 samples at 4 MHz last 1 ms; the rate is what gets the file refused.
  const std::vector<float> silence(4000, 0.0f);
  const std::vector<std::byte> bytes = waveFileBytes(silence, 4000000);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const CliRun run = cli({"formants", path, "--no-config"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find(path + ": cannot be opened: its sample rate of 4000000 Hz is above"),
            std::string::npos)
      << run.err;
}

} // namespace
