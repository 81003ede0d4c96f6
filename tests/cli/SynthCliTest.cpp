/*
 * Drives `synth` and `info` from the command line and checks the printed facts, the bytes of the
 * WAV files and the refusals. Sizes are worked out from a 48-byte header plus two bytes a sample.
 * Inputs come from the test data folder, while outputs go to a temporary folder made by each test
 * that writes.
 */
#include "CliRun.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

std::string fixture(const std::string& name) {
  return std::string(VELTRANO_TEST_DATA_DIR) + "/" + name;
}

// Reads four bytes, lowest first, by starting from the highest: 11 2B 00 00 gives 0x2B, then
// 0x2B11, which is 11025. The cast to unsigned char keeps bytes above 0x7F from being
// sign-extended. The caller ensures that at + 3 is inside the string.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

} // namespace

TEST(SynthCli, ANewDocumentBecomesTheBuiltInWaveFileTheSameEveryTime) {
  TempDir dir;
  const CliRun first = cli({"synth", "--new", (dir / "a.wav").string()});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, "samples=2205\nsample_rate=11025\n");
  ASSERT_EQ(cli({"synth", (dir / "b.wav").string(), "--new"}).code, 0);

  const std::string a = fileBytes(dir / "a.wav");
  // 2205 samples of two bytes are 4410. Stopping here on a wrong size also protects the reads at
  // fixed offsets below.
  ASSERT_EQ(a.size(), 48u + 4410u);
  // The RIFF size leaves out the first eight bytes of the file: 4458 - 8 = 4450.
  EXPECT_EQ(le32(a, 4), 4450u);
  EXPECT_EQ(le32(a, 24), 11025u);
  EXPECT_EQ(a, fileBytes(dir / "b.wav"));
  // Equal files could both be silent, so the samples must not be all zero.
  EXPECT_NE(a.substr(48), std::string(4410, '\0'));
}

TEST(SynthCli, ARecordingOpensAsADocumentOfItsLength) {
  TempDir dir;
  const std::filesystem::path out = dir / "out.wav";
  const CliRun run = cli({"synth", fixture("mono16_22050.wav"), out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "samples=11025\nsample_rate=11025\n");
  // The recording has 22050 samples at 22050 Hz; the same second at 11025 Hz takes half as many.
  EXPECT_EQ(fileBytes(out).size(), 48u + 2 * 11025u);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.stk")) << "nothing is saved beside";
}

TEST(SynthCli, InfoPrintsTheModelsFacts) {
  const CliRun run = cli({"info", fixture("mono16_22050.wav")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "frames=100\ninterval_ms=10\nlength_ms=1000\nsample_rate=11025\nshown=31\n"
                     "keys=0,1000\nmodel_rate=22050\nmodel_samples=22050\nmodel_length_ms=1000\n");
  // Its 49 samples last 4.44444 ms, less than one 10 ms frame, so the document opens with no
  // frames instead of failing.
  const std::string truncated = cli({"info", fixture("truncated.wav")}).out;
  EXPECT_NE(truncated.find("frames=0\n"), std::string::npos);
  EXPECT_NE(truncated.find("model_samples=49\nmodel_length_ms=4.44444\n"), std::string::npos);
}

TEST(SynthCli, BadInputAndBadUsage) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before a
  // command reads it.
  std::ofstream(dir / "notes.txt") << "hello";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"synth"}, 2, "usage"},
      {{"synth", "--new"}, 2, "usage"},
      {{"synth", "a", "b", "c"}, 2, "usage"},
      {{"synth", "--new", "a.wav", "b.wav"}, 2, "usage"},
      {{"info", "--new", fixture("pcm8.wav")}, 2, "usage"},
      {{"synth", (dir / "missing.wav").string(), (dir / "o.wav").string()},
       1,
       "missing.wav: cannot be read"},
      {{"synth", (dir / "notes.txt").string(), (dir / "o.wav").string()},
       1,
       "notes.txt: cannot be opened: The file is not a WAV file or parameter file."},
      {{"info", (dir / "notes.txt").string()},
       1,
       "notes.txt: cannot be opened: The file is not a WAV file or parameter file."},
      {{"synth", "--new", (dir / "no" / "such" / "o.wav").string()},
       1,
       "cannot write " + (dir / "no" / "such" / "o.wav").string() + ": No such file"},
  };
  for (const Case& c : cases) {
    const CliRun run = cli(c.args);
    EXPECT_EQ(run.code, c.code) << c.args.back();
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The failed runs that named o.wav must not leave even an empty file.
  EXPECT_FALSE(std::filesystem::exists(dir / "o.wav"));
}
