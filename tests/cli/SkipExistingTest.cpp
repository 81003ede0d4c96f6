/*
 * Runs `trace --skip-existing` on recordings with hand-set file times and checks which tables get
 * rewritten. Recordings are dated an hour back, so a table written during the test counts as up to
 * date until its own time is moved. Placeholder text in the tables shows whether a run touched
 * them.
 */
#include "CliRun.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
const std::string kDataDir = VELTRANO_TEST_DATA_DIR;

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A copy of the recording `name` in `dir`, last written an hour ago.
fs::path oldRecording(const fs::path& dir, const std::string& name) {
  // The copy must not exist yet: copy_file throws on an existing target.
  const fs::path copy = dir / name;
  fs::copy_file(kDataDir + "/" + name, copy);
  fs::last_write_time(copy, fs::file_time_type::clock::now() - std::chrono::hours(1));
  return copy;
}

TEST(SkipExisting, AResumedFolderRunTracesOnlyWhatIsMissingOrOlderThanItsRecording) {
  const TempDir dir;
  const fs::path out = dir / "out";
  fs::create_directory(out);
  const fs::path done = oldRecording(dir.path(), "front-center-11025.wav");
  const fs::path stale = oldRecording(dir.path(), "front-left-11025.wav");
  const fs::path fresh = oldRecording(dir.path(), "vowel-a-11025.wav");
  writeText(out / "front-center-11025.stk", "traced before");
  writeText(out / "front-left-11025.stk", "traced before the recording changed");
  // Two hours back is an hour older than the recording, so this table is stale although it exists.
  fs::last_write_time(out / "front-left-11025.stk",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));

  const CliRun run = cli({"trace", done.string(), stale.string(), fresh.string(), "--out-dir",
                          out.string(), "--skip-existing", "--no-config"});
  EXPECT_EQ(run.code, 0) << run.err;
  // Standard output names just the tables that were traced, in the order of the inputs; the
  // skipped one is absent.
  EXPECT_EQ(run.out, (out / "front-left-11025.stk").string() + "\n" +
                         (out / "vowel-a-11025.stk").string() + "\n");
  EXPECT_EQ(fileBytes(out / "front-center-11025.stk"), "traced before");
  // The placeholder lacks these column names, so finding them proves a real table replaced it.
  EXPECT_NE(fileBytes(out / "front-left-11025.stk").find("f0\tav"), std::string::npos);

  // Everything is up to date now: nothing is traced.
  const CliRun again = cli({"trace", done.string(), stale.string(), fresh.string(), "--out-dir",
                            out.string(), "--skip-existing", "--no-config"});
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out, "");
}

TEST(SkipExisting, TheOneFileFormSkipsAnUpToDateOutput) {
  const TempDir dir;
  const fs::path recording = oldRecording(dir.path(), "front-center-11025.wav");
  const fs::path table = dir / "a.stk";
  // Written now, so an hour newer than its recording.
  writeText(table, "traced before");
  const CliRun run = cli(
      {"trace", recording.string(), table.string(), "--skip-existing", "--no-config", "--verbose"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(fileBytes(table), "traced before");
  EXPECT_NE(run.err.find("skipped " + table.string()), std::string::npos) << run.err;
}

} // namespace
