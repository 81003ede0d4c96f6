/*
 * Drives the `trace` command through cli() and judges it by exit code, printed text and the files
 * it leaves. In these tests 2 is a usage error, 1 a run in which something could not be traced and
 * 0 a full success. Each test that expects files makes its own TempDir and either names a
 * configuration inside it or passes --no-config, so settings from elsewhere cannot sway the
 * result. The pitch test goes furthest: it traces a recording to a table, then compares the pitch
 * of the table's synthesis with that of the recording.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "document/MyDocument.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Has to stay above kRecording, which is built from it: within one file such globals are
// initialised in the order of their definitions.
const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
// "Front center" as spoken on the alsa-utils test sounds, 11025 Hz, 16-bit mono.
const std::string kRecording = kDataDir + "/front-center-11025.wav";

// The f0_hz column of `pitch`'s output, one entry per frame.
std::vector<double> pitchColumn(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<double> hz;
  // std::stod stops at the first character that cannot belong to the number, so "10,118.5,3" gives
  // 118.5. A line without a comma would be parsed from its start, since npos + 1 wraps round to 0.
  while (std::getline(in, line))
    hz.push_back(std::stod(line.substr(line.find(',') + 1)));
  return hz;
}

TEST(TraceCommand, BadUsage) {
  EXPECT_EQ(cli({"trace"}).code, 2);
  EXPECT_EQ(cli({"trace", kRecording}).code, 2);
  EXPECT_EQ(cli({"trace", kRecording, "a.stk", "b.stk"}).code, 2);
  EXPECT_EQ(cli({"trace", kRecording, "--out-dir"}).code, 2);
  EXPECT_EQ(cli({"trace", "--out-dir", "."}).code, 2);
  EXPECT_EQ(cli({"trace", kRecording, "a.stk", "--columns", "20"}).code, 2);
  EXPECT_EQ(cli({"trace", kRecording, "a.stk", "--bogus"}).code, 2);

  TempDir dir;
  // Both inputs end in the same file name, so in one folder their tables would collide. The clash
  // has to be found before any tracing, which the empty folder below confirms.
  const CliRun sameName = cli({"trace", kRecording, kDataDir + "/../data/front-center-11025.wav",
                               "--out-dir", dir.path().string(), "--no-config"});
  EXPECT_EQ(sameName.code, 2);
  EXPECT_NE(
      sameName.err.find("would both be written to " + (dir / "front-center-11025.stk").string()),
      std::string::npos)
      << sameName.err;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(TraceCommand, RefusesWithTheWindowsWordsWhenFormantTrackingIsOff) {
  TempDir dir;
  MyDocument settings;
  settings.m_analysis.m_bSpecDrawFormantTracking = 0;
  // saveConfig() writes to this path, so it is set before the call.
  settings.configurationFile = dir / "c.cfg";
  ASSERT_TRUE(settings.saveConfig());
  const fs::path out = dir / "out.stk";
  const CliRun run = cli({"trace", kRecording, out.string(), "--config", (dir / "c.cfg").string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "veltrano-cli trace: " + kRecording +
                         ": Formant tracking is not on. Automatic formants are not available\n");
  EXPECT_FALSE(fs::exists(out));

  // The same setting given on the command line.
  const CliRun given = cli({"trace", kRecording, out.string(), "--no-config", "--set",
                            "spectrogram.formant_tracking=0"});
  EXPECT_EQ(given.code, 1);
  // The message does not depend on whether the setting came from a file or from --set.
  EXPECT_EQ(given.err, run.err);
  EXPECT_FALSE(fs::exists(out));
}

TEST(TraceCommand, WritesATableWhoseSynthesisFollowsTheRecordingsPitch) {
  TempDir dir;
  const std::string table = (dir / "traced.stk").string();
  // The folder "conf" does not exist yet, so the run has to make it as well as the file.
  const fs::path config = dir / "conf" / "VeltranoConf.cfg";
  const CliRun run = cli({"trace", kRecording, table, "--config", config.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, table + "\n");
  EXPECT_TRUE(fs::exists(config)) << "a command that saves writes the missing configuration";
  ASSERT_EQ(cli({"synth", table, (dir / "traced.wav").string(), "--no-config"}).code, 0);

  const std::vector<double> model = pitchColumn(cli({"pitch", kRecording, "--no-config"}).out);
  const std::vector<double> synthesis =
      pitchColumn(cli({"pitch", table, "--synth", "--no-config"}).out);
  // Fatal, because the loop indexes both columns with the same i.
  ASSERT_EQ(model.size(), synthesis.size());
  std::vector<double> deviations;
  for (std::size_t i = 0; i < model.size(); ++i) {
    // Frames the model leaves unvoiced enter f0 = 0, and the synthesis is silent there.
    if (model[i] == 0.0) {
      EXPECT_EQ(synthesis[i], 0.0) << "frame " << i;
    }
    // Only frames voiced on both sides count, which also keeps the division away from zero. A
    // synthesis at 105 Hz against a model at 100 Hz gives 0.05.
    if (model[i] > 0.0 && synthesis[i] > 0.0)
      deviations.push_back(std::abs(synthesis[i] - model[i]) / model[i]);
  }
  ASSERT_GE(deviations.size(), 8u) << "voiced in both";
  // Puts the upper median at index size / 2: of eight deviations, the fifth smallest. A few frames
  // with a badly wrong pitch therefore do not fail the test, as they could with a mean.
  std::nth_element(deviations.begin(), deviations.begin() + deviations.size() / 2,
                   deviations.end());
  EXPECT_LT(deviations[deviations.size() / 2], 0.05) << "the median deviation";
}

TEST(TraceCommand, AFolderRunReportsEachFailureAndWritesTheOthers) {
  TempDir dir;
  const fs::path out = dir / "out";
  // The command does not make the --out-dir folder itself; the last run of this test shows the
  // refusal.
  fs::create_directory(out);
  const std::string missing = (dir / "missing.wav").string();
  const std::string noModel = kDataDir + "/builtin-v50.stk";
  const std::string left = kDataDir + "/front-left-11025.wav";
  // The failing inputs stand before and between the good ones, so a run that stopped at its first
  // failure would miss a table.
  const CliRun run =
      cli({"trace", missing, kRecording, noModel, left, "--out-dir", out.string(), "--no-config"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, (out / "front-center-11025.stk").string() + "\n" +
                         (out / "front-left-11025.stk").string() + "\n");
  const std::size_t first = run.err.find(missing + ": cannot be read");
  const std::size_t second = run.err.find(noModel + ": holds no model recording");
  EXPECT_NE(first, std::string::npos) << run.err;
  EXPECT_NE(second, std::string::npos) << run.err;
  // This comparison alone would pass if the second message were absent, because npos is the
  // largest value; hence the separate checks above.
  EXPECT_LT(first, second) << "reported in the order given";
  EXPECT_TRUE(fs::exists(out / "front-center-11025.stk"));
  EXPECT_TRUE(fs::exists(out / "front-left-11025.stk"));
  EXPECT_FALSE(fs::exists(out / "builtin-v50.stk"));

  const CliRun nowhere =
      cli({"trace", kRecording, "--out-dir", (dir / "none").string(), "--no-config"});
  EXPECT_EQ(nowhere.code, 1);
  EXPECT_NE(nowhere.err.find("none: no such folder"), std::string::npos) << nowhere.err;
}

TEST(TraceCommand, TheSpectrogramsSizeDecidesHowTheFormantFramesFallIntoTheFrames) {
  TempDir dir;
  const std::string wide = (dir / "wide.stk").string();
  const std::string narrow = (dir / "narrow.stk").string();
  ASSERT_EQ(cli({"trace", kRecording, wide, "--no-config"}).code, 0);
  ASSERT_EQ(
      cli({"trace", kRecording, narrow, "--columns", "40", "--rows", "60", "--no-config"}).code, 0);
  // Shows that the two options take effect. Without it, the equality below would also hold if they
  // were ignored.
  EXPECT_NE(fileBytes(wide), fileBytes(narrow));
  ASSERT_EQ(
      cli({"trace", kRecording, narrow, "--columns", "695", "--rows", "187", "--no-config"}).code,
      0);
  EXPECT_EQ(fileBytes(wide), fileBytes(narrow)) << "695 x 187 by default";
}

} // namespace
