#include "CliRun.h"
#include "TempDir.h"
#include "document/ConfigurationFile.h"
#include "document/ConfigurationImage.h"
#include "document/MyDocument.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name) {
  return std::string(VELTRANO_TEST_DATA_DIR) + "/" + name;
}

} // namespace

TEST(FileCommands, NewSavesTheBuiltInDocumentAndItsConfiguration) {
  TempDir dir;
  const fs::path config = dir / "conf" / "VeltranoConf.cfg";
  const CliRun run = cli({"new", (dir / "a.stk").string(), "--config", config.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(fileBytes(dir / "a.stk"), fileBytes(fixture("builtin-v50.stk")));
  EXPECT_EQ(fs::file_size(config), kConfigurationImageSize);
}

TEST(FileCommands, WithoutOptionsTheApplicationsOwnFileIsUsed) {
  TempDir dir;
  ASSERT_FALSE(fs::exists(applicationConfigurationPath()));
  ASSERT_EQ(cli({"--no-config", "x"}).code, 2); // options belong to subcommands
  ASSERT_EQ(cli({"new", "--no-config", (dir / "a.stk").string()}).code, 0);
  EXPECT_FALSE(fs::exists(applicationConfigurationPath()));
  ASSERT_EQ(cli({"info", "--new"}).code, 0);
  ASSERT_EQ(cli({"pitch", "--synth", (dir / "a.stk").string()}).code, 0);
  EXPECT_FALSE(fs::exists(applicationConfigurationPath())) << "read-only commands write nothing";
  ASSERT_EQ(cli({"new", (dir / "b.stk").string()}).code, 0);
  EXPECT_EQ(fs::file_size(applicationConfigurationPath()), kConfigurationImageSize);
}

namespace {

struct ConfigurationCase {
  const char* name;
  std::vector<std::string> args; // OUT names a file in the run's folder
  bool saves;
};

void PrintTo(const ConfigurationCase& c, std::ostream* os) {
  *os << c.name;
}

const ConfigurationCase kConfigurationCases[] = {
    {"InfoNew", {"info", "--new"}, false},
    {"InfoFile", {"info", fixture("builtin-v50.stk")}, false},
    {"Pitch", {"pitch", fixture("front-center-11025.wav")}, false},
    {"PitchOfTheSynthesis", {"pitch", "--synth", fixture("builtin-v50.stk")}, false},
    {"Formants", {"formants", fixture("front-center-11025.wav")}, false},
    {"Spectrogram", {"spectrogram", fixture("front-center-11025.wav"), "OUT.png"}, false},
    {"New", {"new", "OUT.stk"}, true},
    {"Convert", {"convert", fixture("v30-atv.stk"), "OUT.stk"}, true},
    {"Synth", {"synth", "--new", "OUT.wav"}, true},
};

class ConfigurationOfACommand : public testing::TestWithParam<ConfigurationCase> {};

} // namespace

TEST_P(ConfigurationOfACommand, IsWrittenWhenMissingOnlyByCommandsThatSave) {
  TempDir dir;
  const fs::path config = dir / "conf" / "VeltranoConf.cfg";
  std::vector<std::string> args = GetParam().args;
  for (std::string& word : args)
    if (word.starts_with("OUT")) word = (dir / word).string();
  args.insert(args.end(), {"--config", config.string()});
  const CliRun run = cli(args);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(fs::exists(config), GetParam().saves);
  EXPECT_EQ(fs::exists(dir / "conf"), GetParam().saves) << "no folder made for nothing";
}

INSTANTIATE_TEST_SUITE_P(Commands, ConfigurationOfACommand, testing::ValuesIn(kConfigurationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileCommands, AConfiguredLengthShapesNewDocuments) {
  TempDir dir;
  MyDocument settings;
  settings.getChannel(kCurrentChannel).m_dLengthMS = 300.0;
  settings.configurationFile = dir / "c.cfg";
  ASSERT_TRUE(settings.saveConfig());
  const CliRun info = cli({"info", "--config", (dir / "c.cfg").string(), "--new"});
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.out.find("frames=30\n"), std::string::npos) << info.out;
  EXPECT_NE(cli({"info", "--new", "--no-config"}).out.find("frames=20\n"), std::string::npos);
}

TEST(FileCommands, ConvertWritesVersion50AndInfoDescribesFiles) {
  TempDir dir;
  const fs::path out = dir / "v50.stk";
  const CliRun convert = cli({"convert", fixture("v30-atv.stk"), out.string(), "--no-config"});
  ASSERT_EQ(convert.code, 0) << convert.err;
  const CliRun before = cli({"info", "--no-config", fixture("v30-atv.stk")});
  EXPECT_EQ(before.out, "frames=3\ninterval_ms=10\nlength_ms=30\nsample_rate=11025\nshown=31\n"
                        "keys=0,30\nanchors=2\nsave_all=1\nversion=30\n");
  const CliRun after = cli({"info", out.string(), "--no-config"});
  EXPECT_EQ(after.out, "frames=3\ninterval_ms=10\nlength_ms=30\nsample_rate=11025\nshown=31\n"
                       "keys=0,30\nanchors=2\nsave_all=1\nversion=50\n");
  const CliRun selected = cli({"info", "--no-config", fixture("selected-only-v50.stk")});
  EXPECT_NE(selected.out.find("save_all=0\n"), std::string::npos) << selected.out;
}

TEST(FileCommands, BadInputAndUsageAreReported) {
  TempDir dir;
  const CliRun hostile =
      cli({"convert", "--no-config", fixture("hostile-huge-frames.stk"), (dir / "o").string()});
  EXPECT_EQ(hostile.code, 1);
  EXPECT_NE(hostile.err.find("hostile-huge-frames.stk: cannot be opened: the frame count"),
            std::string::npos)
      << hostile.err;
  EXPECT_FALSE(fs::exists(dir / "o"));
  const CliRun missing = cli({"info", "--no-config", (dir / "none.stk").string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("none.stk: cannot be read"), std::string::npos) << missing.err;
  const CliRun unwritable = cli({"new", "--no-config", (dir / "no" / "such" / "dir.stk").string()});
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_NE(unwritable.err.find("dir.stk"), std::string::npos) << unwritable.err;
  EXPECT_EQ(cli({"new"}).code, 2);
  EXPECT_EQ(cli({"convert", "a"}).code, 2);
  EXPECT_EQ(cli({"info", "a", "--new"}).code, 2);
  EXPECT_EQ(cli({"new", "a.stk", "--no-config", "--config", "c.cfg"}).code, 2);
  EXPECT_EQ(cli({"new", "a.stk", "--config"}).code, 2);
}
