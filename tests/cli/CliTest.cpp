#include "CliRun.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

TEST(Cli, VersionHelpAndBadUsage) {
  EXPECT_EQ(cli({"--version"}).out, "1406\n");
  const CliRun help = cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("info --new"), std::string::npos);
  EXPECT_NE(help.out.find("--verbose "), std::string::npos);
  EXPECT_EQ(cli({}).code, 2);
  const CliRun unknown = cli({"frobnicate"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
  EXPECT_EQ(cli({"info"}).code, 2);
  EXPECT_EQ(cli({"info", "--new", "--bogus"}).code, 2);
}

TEST(Cli, InfoOfANewDocument) {
  const CliRun run = cli({"info", "--new"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "frames=20\ninterval_ms=10\nlength_ms=200\nsample_rate=11025\nshown=31\n"
                     "keys=0,200\n");
}

TEST(Cli, TheInstalledProgramAnswersAsTheLibraryDoes) {
  FILE* pipe = popen(VELTRANO_CLI_PATH " --version", "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 64> buffer{};
  const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(std::string(buffer.data(), n), "1406\n");
}
