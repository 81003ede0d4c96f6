/*
 * Runs the analysis commands in the test's own process and judges them by exit code, printed text
 * and written files. Tables come back through csvRows as rows of numbers, and pictures are read
 * again with QImage. Code 2 stands for a request refused as usage and code 1 for an input that
 * cannot be analysed. Signals are either the recorded voice or sounds made here with known pitch
 * or resonances, so results can be held to ranges. Output goes to a TempDir, which also lets a
 * test show that a refused run left nothing behind.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "TestSignals.h"
#include "document/WaveFile.h"

#include <QImage>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Must stay above kRecording: strings at namespace scope are initialized in order of definition
// within a file, and kRecording is built from this one.
const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
// "Front center" as spoken on the alsa-utils test sounds, resampled to 11025 Hz, 16-bit mono.
const std::string kRecording = kDataDir + "/front-center-11025.wav";

// One second of a sustained vowel at 11025 Hz, 16-bit mono: a 110.25 Hz pulse train through
// resonances at 700, 1200 and 2600 Hz.
void writeVowel(const std::filesystem::path& path) {
  // 11025 samples with a pulse every 100 of them: 11025 / 100 gives the 110.25 Hz.
  const std::vector<float> samples =
      vowel(11025, 100, 11025.0, {{700.0, 80.0}, {1200.0, 90.0}, {2600.0, 120.0}});
  const std::vector<std::byte> bytes = waveFileBytes(samples, 11025);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and a
  // command can read the whole file as soon as the function returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(AnalysisCommands, BadUsageAndBadInput) {
  EXPECT_EQ(cli({"pitch"}).code, 2);
  // The test makes neither file, so code 2 rather than 1 shows that the number of names is checked
  // before any is opened.
  EXPECT_EQ(cli({"pitch", "a.wav", "b.wav"}).code, 2);
  EXPECT_EQ(cli({"formants", kRecording, "--columns", "0"}).code, 2);
  // Digits followed by other text are refused as a whole, not read as 12.
  EXPECT_EQ(cli({"formants", kRecording, "--rows", "12x"}).code, 2);
  EXPECT_EQ(cli({"spectrogram", kRecording}).code, 2);
  EXPECT_EQ(cli({"spectrogram", kRecording, "out.png", "--columns"}).code, 2);

  // From here the usage is right and the input is at fault, which gives code 1 and a message that
  // begins with the file's name.
  const CliRun missing = cli({"pitch", kDataDir + "/no-such-file.wav"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("no-such-file.wav: cannot be read"), std::string::npos);
  const CliRun parameters = cli({"formants", kDataDir + "/builtin-v50.stk"});
  EXPECT_EQ(parameters.code, 1);
  EXPECT_NE(parameters.err.find("builtin-v50.stk: holds no model recording"), std::string::npos);
}

// The spectrogram's level range comes from the columns inside the ten at each edge.
TEST(AnalysisCommands, WidthsThatLeaveNoColumnForTheLevelRangeAreRefused) {
  TempDir dir;
  const std::string png = (dir / "s.png").string();
  // 20 columns less ten at each edge leave none, and 21 leave one, so 20 and 21 are the two sides
  // of the limit.
  for (const char* columns : {"1", "20"}) {
    // Both commands run while this list is built, before the first check of the body.
    for (const CliRun& run : {cli({"formants", kRecording, "--columns", columns}),
                              cli({"spectrogram", kRecording, png, "--columns", columns})}) {
      EXPECT_EQ(run.code, 2);
      EXPECT_NE(run.err.find(std::string("--columns ") + columns + " is too narrow"),
                std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find("at least 21 columns"), std::string::npos) << run.err;
    }
  }
  // Checked before the accepted run below, which writes to the same name.
  EXPECT_FALSE(std::filesystem::exists(png));
  const CliRun narrowest = cli({"formants", kRecording, "--columns", "21"});
  ASSERT_EQ(narrowest.code, 0) << narrowest.err;
  ASSERT_EQ(cli({"spectrogram", kRecording, png, "--columns", "21"}).code, 0);
  EXPECT_EQ(QImage(QString::fromStdString(png)).width(), 21);
}

TEST(AnalysisCommands, PitchOfARecordedVoiceIsPlausible) {
  const CliRun run = cli({"pitch", kRecording});
  ASSERT_EQ(run.code, 0) << run.err;
  std::string header;
  const auto rows = csvRows(run.out, &header);
  EXPECT_EQ(header, "time_ms,f0_hz");
  // Integer arithmetic, cut at each division: 15744 samples are 1428 ms, which hold 142 steps of
  // 10 ms, and one less gives 141 rows. Reordering the factors could change the result.
  ASSERT_EQ(rows.size(), 15744u * 1000 / 11025 / 10 - 1);
  int voiced = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_DOUBLE_EQ(rows[i][0], 10.0 * i);
    // An f0 of 0 marks a frame without voice, so it is left out of the range check.
    if (rows[i][1] == 0.0) continue;
    ++voiced;
    EXPECT_GT(rows[i][1], 70.0);
    EXPECT_LT(rows[i][1], 350.0);
  }
  EXPECT_GT(voiced, 20); // of 141 frames; the vowels of "front center" and little else
}

// A grid given with --set lays out the table, which a model's analysis does not read; one the
// table cannot take is bad usage all the same.
TEST(AnalysisCommands, AGridGivenWithSetLeavesTheModelsAnalysesAsTheyWere) {
  // The settings file of whoever runs the test is kept out, so the two runs differ in the --set
  // values alone.
  const CliRun plain = cli({"formants", kRecording, "--no-config"});
  ASSERT_EQ(plain.code, 0) << plain.err;
  const CliRun regridded = cli({"formants", kRecording, "--no-config", "--set",
                                "file.interval_ms=5", "--set", "file.length_ms=900"});
  EXPECT_EQ(regridded.code, 0) << regridded.err;
  // Compared as text, so even a change in the last printed digit would show.
  EXPECT_EQ(regridded.out, plain.out);
  EXPECT_EQ(regridded.err, "");
  const CliRun refused =
      cli({"pitch", kRecording, "--no-config", "--set", "file.interval_ms=3000"});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("longer than the 2000 ms a frame may last"), std::string::npos)
      << refused.err;
}

TEST(AnalysisCommands, FormantsOfASustainedVowelLieNearItsFormants) {
  TempDir dir;
  writeVowel(dir / "vowel.wav");
  // 100 columns over one second put 10 ms between columns, hence 500 ms at column 50 below.
  const CliRun run = cli({"formants", (dir / "vowel.wav").string(), "--columns", "100"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::string header;
  const auto rows = csvRows(run.out, &header);
  EXPECT_EQ(header, "column,time_ms,f1,f2,f3,f4,f5");
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_DOUBLE_EQ(rows[50][1], 500.0);
  int matching = 0;
  // Ten columns at each edge are left out, where the sound starts and stops. Of the 80 that
  // remain, 75 must match.
  for (int c = 10; c < 90; ++c) {
    const auto& f = rows[c];
    bool all = true;
    for (const double target : {700.0, 1200.0, 2600.0}) {
      bool found = false;
      // Fields 2 to 6 are f1 to f5. A resonance may turn up in any of them, since an extra peak
      // shifts the later ones along. The tolerance is 6 percent: 42 Hz at 700, 72 at 1200 and 156
      // at 2600.
      for (int i = 2; i < 7; ++i)
        found = found || std::fabs(f[i] - target) < 0.06 * target;
      all = all && found;
    }
    // Adds 1 when all three resonances were found in this column.
    matching += all;
  }
  EXPECT_GE(matching, 75);
}

TEST(AnalysisCommands, SpectrogramWritesTheImageOfTheView) {
  TempDir dir;
  const std::string png = (dir / "spectrogram.png").string();
  const CliRun run = cli({"spectrogram", kRecording, png});
  ASSERT_EQ(run.code, 0) << run.err;
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(695, 187));
  EXPECT_EQ(image.pixel(0, 100), qRgb(0, 0, 0)); // the outline column
  int blue = 0, dark = 0;
  // Starts at x = 1 because the black outline at x = 0 would add 187 pixels to the dark count by
  // itself.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 1; x < image.width(); ++x) {
      blue += image.pixel(x, y) == qRgb(0, 0, 255);
      // Pure blue has a qGray of 39, so the formant dots count as dark as well.
      dark += qGray(image.pixel(x, y)) < 64;
    }
  EXPECT_GT(blue, 100); // formant dots
  EXPECT_GT(dark, 1000);

  const std::string small = (dir / "small.png").string();
  ASSERT_EQ(cli({"spectrogram", kRecording, small, "--columns", "120", "--rows", "60"}).code, 0);
  EXPECT_EQ(QImage(QString::fromStdString(small)).size(), QSize(120, 60));
}

} // namespace

TEST(AnalysisCommands, PitchOfTheSynthesisFollowsTheTable) {
  TempDir dir;
  const std::string table = (dir / "table.stk").string();
  ASSERT_EQ(cli({"new", table, "--no-config"}).code, 0);
  EXPECT_EQ(cli({"pitch", table}).code, 1); // a parameter file holds no model
  // The same table that was just refused is accepted with --synth, since the sound is then made
  // from its parameters.
  const CliRun run = cli({"pitch", "--synth", table, "--no-config"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::string header;
  const auto rows = csvRows(run.out, &header);
  // Without this, an empty table would pass through the loop unchecked.
  ASSERT_FALSE(rows.empty());
  int voiced = 0;
  for (const auto& row : rows) {
    if (row[1] == 0.0) continue;
    ++voiced;
    EXPECT_NEAR(row[1], 100.0, 5.0); // the built-in f0 of 1000 (0.1 Hz)
  }
  EXPECT_GT(voiced, 0);
}

TEST(AnalysisCommands, ASpectrogramOfTooMuchWorkIsRefusedBeforeItStartsNamingWhatToLower) {
  TempDir dir;
  // 16384 is the widest view the option accepts, so the width passes its own check and it is the
  // product of width and order that is refused.
  const std::string heavy = "spectrogram.lpc_order=400";
  // Each command gets its own names first, then the same options are appended, so the one message
  // is expected from all three.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"formants", kRecording},
        std::vector<std::string>{"spectrogram", kRecording, (dir / "a.png").string()},
        std::vector<std::string>{"trace", kRecording, (dir / "a.stk").string()}}) {
    std::vector<std::string> args = words;
    args.insert(args.end(), {"--no-config", "--set", heavy, "--columns", "16384"});
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, 2) << words[0];
    EXPECT_NE(run.err.find("a spectrogram of 16384 columns at LPC order 400 with a 64-point "
                           "window is 10.7 times the work a command takes on: lower --columns or "
                           "spectrogram.lpc_order"),
              std::string::npos)
        << run.err;
  }
  // Covers a.png and a.stk together, and any partial or temporary file beside them.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
