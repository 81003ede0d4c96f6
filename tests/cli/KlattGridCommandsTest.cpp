/*
 * Exercises the two commands that turn a parameter table into a KlattGrid text file and back.
 * Files pass from one command to the next by path inside a temporary folder, and --no-config keeps
 * a stored configuration from influencing the result. Grids that are malformed or too long must
 * fail with exit code 1, and an output that is also the input with 2.
 */
#include "CliRun.h"

#include <gtest/gtest.h>

namespace {

const std::string kData = VELTRANO_TEST_DATA_DIR;

// Compares the second grid with the first, not the table with the fixture, so what the grid format
// does not carry cannot fail the test.
TEST(KlattGridCommands, AnExportedGridImportsIntoATableThatExportsTheSameGrid) {
  const TempDir dir;
  const std::string grid = (dir / "a.KlattGrid").string();
  const std::string table = (dir / "a.stk").string();
  const std::string again = (dir / "again.KlattGrid").string();
  ASSERT_EQ(cli({"export-klattgrid", kData + "/builtin-v50.stk", grid, "--no-config"}).code, 0);
  EXPECT_TRUE(
      fileBytes(grid).starts_with("File type = \"ooTextFile\"\nObject class = \"KlattGrid\""));
  ASSERT_EQ(cli({"import-klattgrid", grid, table, "--no-config"}).code, 0);
  ASSERT_EQ(cli({"export-klattgrid", table, again, "--no-config"}).code, 0);
  EXPECT_EQ(fileBytes(again), fileBytes(grid));
}

TEST(KlattGridCommands, ImportLaysTheTableOutAtTheGivenInterval) {
  const TempDir dir;
  const std::string table = (dir / "a.stk").string();
  ASSERT_EQ(cli({"import-klattgrid", kData + "/fuzz-klattgrid/praat-saved.KlattGrid", table,
                 "--no-config", "--set", "file.interval_ms=5"})
                .code,
            0);
  const CliRun info = cli({"info", table, "--no-config"});
  // 100 frames of 5 ms cover 500 ms. Both lines are matched together, so the interval must have
  // been applied to the layout and not merely stored.
  EXPECT_NE(info.out.find("frames=100\ninterval_ms=5\n"), std::string::npos) << info.out;
}

TEST(KlattGridCommands, AMalformedGridIsRefusedWithItsLineAndNothingIsWritten) {
  const TempDir dir;
  const std::string table = (dir / "a.stk").string();
  const CliRun run = cli(
      {"import-klattgrid", kData + "/fuzz-klattgrid/out-of-order.KlattGrid", table, "--no-config"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("out-of-order.KlattGrid: Error in reading the KlattGrid: line 17: "
                         "point 2 of pitch comes before the point ahead of it"),
            std::string::npos)
      << run.err;
  // The reading error must come before the table file is created.
  EXPECT_FALSE(std::filesystem::exists(table));
}

TEST(KlattGridCommands, AGridTooLongForATableIsRefused) {
  const TempDir dir;
  const CliRun run = cli({"import-klattgrid", kData + "/fuzz-klattgrid/long-grid.KlattGrid",
                          (dir / "a.stk").string(), "--no-config"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("the grid's duration does not fit the table"), std::string::npos)
      << run.err;
}

TEST(KlattGridCommands, TheOutputMayNotBeTheInput) {
  const TempDir dir;
  const std::string copy = (dir / "a.stk").string();
  // Works on a copy, so a failure would damage a file in the temporary folder and not the shared
  // fixture.
  std::filesystem::copy_file(kData + "/builtin-v50.stk", copy);
  EXPECT_EQ(cli({"export-klattgrid", copy, copy, "--no-config"}).code, 2);
  EXPECT_EQ(fileBytes(copy), fileBytes(kData + "/builtin-v50.stk"));
}

} // namespace
