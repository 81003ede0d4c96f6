/*
 * Exercises copy-synthesis and compare through the in-process command line. The central test
 * follows a recording through the whole chain: a parameter table is made from it, the table is
 * synthesized to a wave file, and that file is measured against the recording. The others cover
 * refused usage, inputs that hold no recording, and a run over several recordings into a folder.
 * Runs that do real work pass --no-config, so their results do not depend on a settings file.
 */
#include "CliRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
const std::string kRecording = kDataDir + "/front-center-11025.wav";

// Reads lines of the form name=value, split at the first equals sign. A line whose value is not a
// number makes std::stod throw, which fails the test. A repeated name keeps its last value.
std::map<std::string, double> measures(const std::string& text) {
  std::map<std::string, double> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out[line.substr(0, line.find('='))] = std::stod(line.substr(line.find('=') + 1));
  return out;
}

TEST(CopySynthesisCommand, BadUsage) {
  EXPECT_EQ(cli({"copy-synthesis"}).code, 2);
  EXPECT_EQ(cli({"copy-synthesis", kRecording}).code, 2);
  EXPECT_EQ(cli({"copy-synthesis", kRecording, "a.stk", "b.stk"}).code, 2);
  // A folder for the output does not replace the recordings, of which at least one is needed.
  EXPECT_EQ(cli({"copy-synthesis", "--out-dir", "."}).code, 2);
  EXPECT_EQ(cli({"copy-synthesis", kRecording, "a.stk", "--set", "no.such=1"}).code, 2);
  // Naming the recording as its own output is refused; otherwise the shared test file would be
  // overwritten.
  EXPECT_EQ(cli({"copy-synthesis", kRecording, kRecording, "--no-config"}).code, 2);
  EXPECT_EQ(cli({"compare", kRecording}).code, 2);
  EXPECT_EQ(cli({"compare", kRecording, kRecording, "--set", "pitch.window_ms=30"}).code, 2);
}

TEST(CopySynthesisCommand, InputsWithoutARecordingAreReportedByName) {
  TempDir dir;
  const fs::path table = dir / "new.stk";
  ASSERT_EQ(cli({"new", table.string(), "--no-config"}).code, 0);
  const CliRun copy =
      cli({"copy-synthesis", table.string(), (dir / "out.stk").string(), "--no-config"});
  EXPECT_EQ(copy.code, 1);
  EXPECT_NE(copy.err.find(table.string() + ": holds no model recording"), std::string::npos)
      << copy.err;
  // The input is refused before an output file is left behind.
  EXPECT_FALSE(fs::exists(dir / "out.stk"));
  // The first input is good, so the message has to name the second, and no measures are printed
  // for half a comparison.
  const CliRun compared = cli({"compare", kRecording, table.string(), "--no-config"});
  EXPECT_EQ(compared.code, 1);
  EXPECT_NE(compared.err.find(table.string() + ": holds no model recording"), std::string::npos)
      << compared.err;
  EXPECT_TRUE(compared.out.empty());
}

TEST(CopySynthesisCommand, TheCopyOfARecordingSoundsLikeIt) {
  TempDir dir;
  const fs::path table = dir / "copy.stk", sound = dir / "copy.wav";
  const CliRun made = cli({"copy-synthesis", kRecording, table.string(), "--no-config"});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(made.out, table.string() + "\n");
  // Each step reads the file the one before it wrote, so a failure ends the test here instead of
  // showing up as a poor measure.
  ASSERT_EQ(cli({"synth", table.string(), sound.string(), "--no-config"}).code, 0);
  const CliRun compared = cli({"compare", kRecording, sound.string(), "--no-config"});
  ASSERT_EQ(compared.code, 0) << compared.err;
  // The measures are read with at(), which throws for a missing name; operator[] would give 0 and
  // let the upper limits pass.
  const std::map<std::string, double> m = measures(compared.out);
  EXPECT_GT(m.at("voicing_agreement_percent"), 70.0);
  EXPECT_LT(m.at("gross_pitch_error_percent"), 20.0);
  EXPECT_LT(m.at("spectral_distance_db"), 12.0);
  EXPECT_GT(m.at("energy_correlation"), 0.8);
  EXPECT_EQ(m.at("clipped_samples"), 0.0);

  // A recording against itself gives the exact ends of the scales, so these are compared without a
  // tolerance.
  const CliRun itself = cli({"compare", kRecording, kRecording, "--no-config"});
  ASSERT_EQ(itself.code, 0);
  const std::map<std::string, double> same = measures(itself.out);
  EXPECT_EQ(same.at("lag_ms"), 0.0);
  EXPECT_EQ(same.at("spectral_distance_db"), 0.0);
  EXPECT_EQ(same.at("voicing_agreement_percent"), 100.0);
}

TEST(CopySynthesisCommand, AFolderRunMakesEachRecordingAndReportsTheOnesThatFail) {
  TempDir dir;
  const fs::path missing = dir / "missing.wav";
  // The missing recording does not cost the other its table, yet the run as a whole gives code 1.
  // Standard output lists just the table that was made, named after its recording.
  const CliRun run = cli({"copy-synthesis", kRecording, missing.string(), "--out-dir",
                          dir.path().string(), "--no-config"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, (dir / "front-center-11025.stk").string() + "\n");
  EXPECT_NE(run.err.find("veltrano-cli copy-synthesis: " + missing.string()), std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::exists(dir / "front-center-11025.stk"));
  // The same as one made alone.
  const fs::path alone = dir / "alone.stk";
  // Equal bytes show that the result depends neither on the output name nor on other recordings in
  // the same run.
  ASSERT_EQ(cli({"copy-synthesis", kRecording, alone.string(), "--no-config"}).code, 0);
  EXPECT_EQ(fileBytes(alone), fileBytes(dir / "front-center-11025.stk"));
}

} // namespace
