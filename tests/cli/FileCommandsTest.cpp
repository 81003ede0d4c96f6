/*
 * Runs the command-line program in temporary folders and checks exit codes, printed text and the
 * files left behind. Arguments go through cli, which gives back code, out and err; the test then
 * looks in the folder for what was or was not written. A configuration is named with --config,
 * ruled out with --no-config, or left to the application's own path, which is state shared by the
 * runs that give neither option. Exit code 1 is expected where a file cannot be read or written, 2
 * where the command line is refused.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "document/ConfigurationFile.h"
#include "document/ConfigurationImage.h"
#include "document/MyDocument.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Gives a string, not a path, so the result can stand directly in an argument list.
std::string fixture(const std::string& name) {
  return std::string(VELTRANO_TEST_DATA_DIR) + "/" + name;
}

} // namespace

TEST(FileCommands, NewSavesTheBuiltInDocumentAndItsConfiguration) {
  TempDir dir;
  // The conf folder does not exist yet, so the command has to make it before it can write the
  // configuration.
  const fs::path config = dir / "conf" / "VeltranoConf.cfg";
  const CliRun run = cli({"new", (dir / "a.stk").string(), "--config", config.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(fileBytes(dir / "a.stk"), fileBytes(fixture("builtin-v50.stk")));
  EXPECT_EQ(fs::file_size(config), kConfigurationImageSize);
}

TEST(FileCommands, WithoutOptionsTheApplicationsOwnFileIsUsed) {
  TempDir dir;
  // The later checks that nothing was written mean something only if no configuration exists at
  // the start.
  ASSERT_FALSE(fs::exists(applicationConfigurationPath()));
  ASSERT_EQ(cli({"--no-config", "x"}).code, 2); // options belong to subcommands
  ASSERT_EQ(cli({"new", "--no-config", (dir / "a.stk").string()}).code, 0);
  EXPECT_FALSE(fs::exists(applicationConfigurationPath()));
  ASSERT_EQ(cli({"info", "--new"}).code, 0);
  // Reads the a.stk saved by the run of new above, so the order of these runs matters.
  ASSERT_EQ(cli({"pitch", "--synth", (dir / "a.stk").string()}).code, 0);
  EXPECT_FALSE(fs::exists(applicationConfigurationPath())) << "read-only commands write nothing";
  // The same command as before without --no-config; dropping that option is what makes the file
  // appear.
  ASSERT_EQ(cli({"new", (dir / "b.stk").string()}).code, 0);
  EXPECT_EQ(fs::file_size(applicationConfigurationPath()), kConfigurationImageSize);
}

namespace {

// One command line together with whether it should leave a configuration behind.
struct ConfigurationCase {
  const char* name;
  std::vector<std::string> args; // OUT names a file in the run's folder
  bool saves;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ConfigurationCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ConfigurationCase& c, std::ostream* os) {
  *os << c.name;
}

// Commands that read or draw are expected to leave no configuration, even spectrogram, which does
// write a picture. Those that save a parameter file or a synthesis are expected to create one.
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
  // A copy, because the parameter is const and the placeholders are replaced below.
  std::vector<std::string> args = GetParam().args;
  // Iterates by reference so that the words change in place: OUT.stk becomes the path of OUT.stk
  // inside the temporary folder, and its extension stays as the command expects it.
  for (std::string& word : args)
    if (word.starts_with("OUT")) word = (dir / word).string();
  args.insert(args.end(), {"--config", config.string()});
  const CliRun run = cli(args);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(fs::exists(config), GetParam().saves);
  // Checked apart from the file, since a command could make the folder and then write nothing into
  // it.
  EXPECT_EQ(fs::exists(dir / "conf"), GetParam().saves) << "no folder made for nothing";
}

// The name becomes part of the test name, so it must be unique among the cases and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, ConfigurationOfACommand, testing::ValuesIn(kConfigurationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileCommands, AConfiguredLengthShapesNewDocuments) {
  TempDir dir;
  MyDocument settings;
  // 300 ms at the built-in interval of 10 ms gives the 30 frames expected below; the built-in 200
  // ms gives 20.
  settings.getChannel(kCurrentChannel).m_dLengthMS = 300.0;
  settings.configurationFile = dir / "c.cfg";
  ASSERT_TRUE(settings.saveConfig());
  const CliRun info = cli({"info", "--config", (dir / "c.cfg").string(), "--new"});
  ASSERT_EQ(info.code, 0) << info.err;
  // The newline in the pattern keeps a count such as 300 from matching.
  EXPECT_NE(info.out.find("frames=30\n"), std::string::npos) << info.out;
  EXPECT_NE(cli({"info", "--new", "--no-config"}).out.find("frames=20\n"), std::string::npos);
}

TEST(FileCommands, ConvertWritesVersion50AndInfoDescribesFiles) {
  TempDir dir;
  const fs::path out = dir / "v50.stk";
  const CliRun convert = cli({"convert", fixture("v30-atv.stk"), out.string(), "--no-config"});
  ASSERT_EQ(convert.code, 0) << convert.err;
  const CliRun before = cli({"info", "--no-config", fixture("v30-atv.stk")});
  // 30 ms at 10 ms a frame are the 3 frames. The text after conversion must differ from this in
  // the version line alone.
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
  // The input is refused before an output file is made.
  EXPECT_FALSE(fs::exists(dir / "o"));
  const CliRun missing = cli({"info", "--no-config", (dir / "none.stk").string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("none.stk: cannot be read"), std::string::npos) << missing.err;
  // Neither parent folder exists. Folders are made for a configuration, as tested above, but not
  // for an output.
  const CliRun unwritable = cli({"new", "--no-config", (dir / "no" / "such" / "dir.stk").string()});
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_NE(unwritable.err.find("dir.stk"), std::string::npos) << unwritable.err;
  // From here on the command lines themselves are wrong: no output name, one name where two are
  // needed, a file together with --new, both configuration options at once, and --config without
  // its value.
  EXPECT_EQ(cli({"new"}).code, 2);
  EXPECT_EQ(cli({"convert", "a"}).code, 2);
  EXPECT_EQ(cli({"info", "a", "--new"}).code, 2);
  EXPECT_EQ(cli({"new", "a.stk", "--no-config", "--config", "c.cfg"}).code, 2);
  EXPECT_EQ(cli({"new", "a.stk", "--config"}).code, 2);
}

TEST(FileCommands, AnOutputThatIsTheInputIsRefusedUnderAnyNameAndTheInputStays) {
  TempDir dir;
  const std::string recording = fileBytes(fixture("mono16_short.wav"));
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // links are made and the commands run.
  std::ofstream(dir / "take.wav", std::ios::binary) << recording;
  fs::create_hard_link(dir / "take.wav", dir / "hard.wav");
  fs::create_symlink(dir / "take.wav", dir / "soft.png");
  // Relative to the current directory, so the command has to run in the same one for this name to
  // reach the file.
  const fs::path relative = fs::relative(dir / "take.wav");
  // The same file under its own path, a relative path, a hard link and a symbolic link. Comparing
  // the names as text would catch just the first.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"convert", (dir / "take.wav").string(), (dir / "take.wav").string()},
       (dir / "take.wav").string()},
      {{"convert", (dir / "take.wav").string(), relative.string()}, relative.string()},
      {{"synth", (dir / "take.wav").string(), (dir / "hard.wav").string()},
       (dir / "hard.wav").string()},
      {{"spectrogram", (dir / "take.wav").string(), (dir / "soft.png").string()},
       (dir / "soft.png").string()},
  };
  for (const auto& [args, output] : cases) {
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, 2) << output;
    // args[1] is the input as it was typed, and the message repeats both names unresolved.
    EXPECT_EQ(run.err, "veltrano-cli " + args[0] + ": " + output + " is the input file " + args[1] +
                           ": writing it would replace the input, give another output name\n");
  }
  EXPECT_EQ(fileBytes(dir / "take.wav"), recording);
  // The link must still be a link, not a new picture put in its place.
  EXPECT_TRUE(fs::is_symlink(dir / "soft.png"));
  // The same recording converts under another name, so the refusals above came from the output and
  // not from the input.
  EXPECT_EQ(cli({"convert", (dir / "take.wav").string(), (dir / "take.stk").string()}).code, 0);
}

TEST(FileCommands, AConfigurationFileThatIsNotUsedIsNamedWithTheReason) {
  TempDir dir;
  const std::vector<std::uint8_t> image = buildConfigurationImage(MyDocument());
  const std::string valid(image.begin(), image.end());
  std::string otherVersion = valid;
  // The image starts with its version as text, so changing the last digit turns 1406 into 1405 and
  // leaves the length valid.
  otherVersion[3] = '5';
  fs::create_directory(dir / "folder.cfg");
  // Opening a pipe for reading blocks until something writes to it, so the command has to look at
  // the file type first or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "pipe.cfg").c_str(), 0600), 0);
  const std::pair<std::string, std::string> files[] = {
      {"empty.cfg", "it is empty"},
      {"cut.cfg", "it holds 1000 bytes where a configuration holds 27820"},
      {"noise.cfg", "it is not a configuration of version 1406"},
      {"old.cfg", "it is not a configuration of version 1406 (it says \"1405\")"},
      {"folder.cfg", "it is a folder, not a file"},
      {"pipe.cfg", "it is a pipe, not a regular file"},
  };
  std::ofstream(dir / "empty.cfg");
  std::ofstream(dir / "cut.cfg", std::ios::binary) << valid.substr(0, 1000);
  // Has exactly the length of a configuration, so it gets past the length check and fails on the
  // version.
  std::ofstream(dir / "noise.cfg", std::ios::binary) << std::string(27820, '\x9c');
  std::ofstream(dir / "old.cfg", std::ios::binary) << otherVersion;
  for (const auto& [name, reason] : files) {
    const fs::path config = dir / name;
    for (const char* command : {"info", "new"}) {
      std::vector<std::string> args = {command, "--config", config.string()};
      // The two commands need different last words: info describes a new document, while new needs
      // a file to save.
      args.push_back(command == std::string("info") ? "--new" : (dir / "a.stk").string());
      const CliRun run = cli(args);
      // An unusable configuration is a warning, not a failure.
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_EQ(run.err, "veltrano-cli " + std::string(command) + ": " + config.string() +
                             ": not used as the configuration (" + reason +
                             "); the built-in settings are used\n");
    }
    // Position 0 means the output begins with the built-in 20 frames.
    EXPECT_EQ(cli({"info", "--new", "--config", config.string()}).out.find("frames=20\n"), 0u);
  }
  const fs::path missing = dir / "missing.cfg";
  // Tried with info alone, because new would create the missing file instead of passing over it.
  const CliRun unsaved = cli({"info", "--new", "--config", missing.string()});
  EXPECT_EQ(unsaved.code, 0);
  EXPECT_EQ(unsaved.err, "veltrano-cli info: " + missing.string() +
                             ": not used as the configuration (there is no such file); the "
                             "built-in settings are used\n");
  EXPECT_FALSE(fs::exists(missing)) << "a command that saves nothing writes no configuration";
  // Both commands have run on this file by now, including new, which would have saved a
  // configuration had the file been missing.
  EXPECT_EQ(fileBytes(dir / "old.cfg"), otherVersion) << "an ignored file is not rewritten";
  EXPECT_EQ(fs::file_size(dir / "cut.cfg"), 1000u);
}
