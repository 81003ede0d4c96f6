/*
 * Traces twenty different synthetic recordings in one run, then each in a run of its own, and
 * requires byte-identical tables. A result that landed under another recording's name, or that
 * depended on what else was being traced, would break the match.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "TestSignals.h"
#include "document/WaveFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRecordings = 20;

// Recording i: a second of a vowel at 11025 Hz whose pitch and formants differ from the others'.
fs::path writeRecording(const TempDir& dir, int i) {
  // Each varied argument grows with i: from 60, 500, 1100 and 2400 at i = 0 to 136, 880, 1765 and
  // 2685 at i = 19.
  const std::vector<float> samples =
      vowel(11025, 60 + 4 * i, 11025.0,
            {{500.0 + 20 * i, 80.0}, {1100.0 + 35 * i, 90.0}, {2400.0 + 15 * i, 120.0}});
  const std::vector<std::byte> bytes = waveFileBytes(samples, 11025);
  const fs::path path = dir / ("vowel" + std::to_string(i) + ".wav");
  // The unnamed stream is closed at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(TraceFolder, TwentyRecordingsAtOnceGiveTheFilesOfOneAtATime) {
  const TempDir dir;
  std::vector<std::string> args = {"trace"};
  std::vector<fs::path> recordings;
  for (int i = 0; i < kRecordings; ++i) {
    recordings.push_back(writeRecording(dir, i));
    args.push_back(recordings.back().string());
  }
  fs::create_directory(dir / "together");
  args.insert(args.end(), {"--out-dir", (dir / "together").string(), "--no-config"});
  const CliRun together = cli(args);
  ASSERT_EQ(together.code, 0) << together.err;
  EXPECT_EQ(together.err, "");

  for (int i = 0; i < kRecordings; ++i) {
    const fs::path alone = dir / ("alone" + std::to_string(i) + ".stk");
    ASSERT_EQ(cli({"trace", recordings[i].string(), alone.string(), "--no-config"}).code, 0);
    const std::string name = "vowel" + std::to_string(i) + ".stk";
    EXPECT_EQ(fileBytes(dir / "together" / name), fileBytes(alone)) << name;
  }
  // If all the tables were alike, the comparisons above could not reveal a mix-up.
  EXPECT_NE(fileBytes(dir / "together" / "vowel0.stk"), fileBytes(dir / "together" / "vowel1.stk"));
}

} // namespace
