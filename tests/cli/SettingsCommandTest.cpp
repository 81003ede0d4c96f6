// veltrano-cli settings, and the --set option of the analysis commands.
#include "CliRun.h"
#include "TempDir.h"
#include "document/ConfigurationImage.h"
#include "document/MyDocument.h"
#include "document/NamedSettings.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

using ::testing::HasSubstr;

namespace {

const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
const std::string kRecording = kDataDir + "/front-center-11025.wav";

// The NAME=VALUE lines of `settings`, in their order.
std::vector<std::pair<std::string, std::string>> listed(const std::string& out) {
  // A vector, not a map, so that order and repeated names stay visible to the test that checks
  // them.
  std::vector<std::pair<std::string, std::string>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first equals sign, so a later one stays in the value. A line without one would
    // come back whole as both name and value, because npos + 1 wraps to 0.
    const std::size_t equals = line.find('=');
    lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  return lines;
}

// Runs settings with extra options and returns the values by name. It also requires an empty error
// output, so a setting taken with a warning fails here. Building the map keeps the first of any
// repeated names, which is why repetition is tested on the list instead.
std::map<std::string, std::string> settingsWith(std::vector<std::string> extra) {
  std::vector<std::string> args = {"settings", "--no-config"};
  args.insert(args.end(), extra.begin(), extra.end());
  const CliRun run = cli(args);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto lines = listed(run.out);
  return {lines.begin(), lines.end()};
}

} // namespace

TEST(SettingsCommand, ListsEverySettingOnceByNameWithTheValueInUse) {
  const CliRun run = cli({"settings", "--no-config"});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto lines = listed(run.out);
  // Must stop the test on a mismatch, since the loop below indexes both lists with the same
  // counter.
  ASSERT_EQ(lines.size(), namedSettings().size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].first, namedSettings()[i].name);
  const std::map<std::string, std::string> values(lines.begin(), lines.end());
  EXPECT_EQ(values.at("file.length_ms"), "200");
  EXPECT_EQ(values.at("file.interval_ms"), "10");
  EXPECT_EQ(values.at("spectrogram.lpc_order"), "14");
  EXPECT_EQ(values.at("pitch.window_ms"), "35");

  // Of a recording: its table is as long as the recording.
  const auto recording = listed(cli({"settings", "--no-config", kRecording}).out);
  // The built-in length of 200 ms must have given way to the recording's own.
  EXPECT_NE(std::map(recording.begin(), recording.end()).at("file.length_ms"), "200");
}

// Each entry holds the option as typed, the name to look up and the value expected back. An odd
// spectrogram order goes to the even number nearer zero, so 15 gives 14 and -3 gives -2, and 1001
// is cut to 400. The order for fft follows another rule and keeps 1000. The pre-emphasis comes
// back as the nearest single-precision number to 0.985, and an interval of 0 becomes 10.
TEST(SettingsCommand, SetStoresWhatTheSheetsStoreForTheSameTypedValue) {
  for (const auto& [given, name, stored] :
       {std::tuple{"spectrogram.lpc_order=15", "spectrogram.lpc_order", "14"},
        std::tuple{"spectrogram.lpc_order=1001", "spectrogram.lpc_order", "400"},
        std::tuple{"spectrogram.lpc_order=-3", "spectrogram.lpc_order", "-2"},
        std::tuple{"fft.lpc_order=1000", "fft.lpc_order", "1000"},
        std::tuple{"spectrogram.pre_emphasis=0.985", "spectrogram.pre_emphasis",
                   "0.9850000143051147"},
        std::tuple{"fft.window_points=1024", "fft.window_points", "1024"},
        std::tuple{"file.interval_ms=0", "file.interval_ms", "10"}})
    EXPECT_EQ(settingsWith({"--set", given}).at(name), stored) << given;
}

// The high limit stands between the two lows, so a later option must replace the earlier value of
// its own name and leave the others alone.
TEST(SettingsCommand, SeveralSetsEachTakeTheirSettingAndTheLastOfANameWins) {
  const auto values = settingsWith(
      {"--set", "pitch.low_hz=60", "--set", "pitch.high_hz=400", "--set", "pitch.low_hz=70"});
  EXPECT_EQ(values.at("pitch.low_hz"), "70");
  EXPECT_EQ(values.at("pitch.high_hz"), "400");
}

// 205 ms at 5 ms a frame makes 41 frames, so the two options have to work together; either value
// alone gives another count.
TEST(SettingsCommand, FileSettingsLayTheTableOutOnTheirGrid) {
  const auto values = settingsWith({"--set", "file.length_ms=205", "--set", "file.interval_ms=5"});
  EXPECT_EQ(values.at("file.length_ms"), "205");
  EXPECT_EQ(values.at("file.interval_ms"), "5");
  // The parameter file's 20 frames laid out anew as 41: frame 41 of the synthesis is analysed.
  const CliRun run = cli({"spectrum", kDataDir + "/builtin-v50.stk", "--no-config", "--frame", "41",
                          "--set", "file.interval_ms=5", "--set", "file.length_ms=205"});
  EXPECT_EQ(run.code, 0) << run.err;
  // The counterpart: without the options the file has 20 frames, so the same frame number is an
  // error in the input, code 1, and not bad usage.
  EXPECT_EQ(cli({"spectrum", kDataDir + "/builtin-v50.stk", "--no-config", "--frame", "41"}).code,
            1);
}

// Pairs a wrong option with words its message must contain. A value out of range is refused here
// with code 2, while the same kind of value in a configuration file is replaced with a warning and
// the command goes on.
TEST(SettingsCommand, AnUnknownNameOrAValueThatDoesNotFitIsBadUsageNamingIt) {
  for (const auto& [given, words] :
       {std::pair{"spectrogram.order=14", "there is no setting 'spectrogram.order'"},
        std::pair{"spectrogram.lpc_order=abc",
                  "spectrogram.lpc_order takes a whole number, not 'abc'"},
        std::pair{"spectrogram.lpc_order", "--set takes NAME=VALUE, not 'spectrogram.lpc_order'"},
        std::pair{"fft.draw_lpc=yes", "fft.draw_lpc takes 0 or 1, not 'yes'"},
        std::pair{"fft.window_points=1000", "fft.window_points takes a window length of 32"},
        std::pair{"file.sample_rate=44100", "file.sample_rate takes 11025 or 22050"},
        std::pair{"file.interval_ms=3000", "longer than the 2000 ms a frame may last"},
        std::pair{"pitch.step_ms=0", "pitch.step_ms takes a whole number from 1 to 1000, not '0'"},
        std::pair{"pitch.window_ms=-5",
                  "pitch.window_ms takes a whole number from 1 to 1000, not '-5'"},
        std::pair{"fft.lpc_order=-3", "fft.lpc_order takes a whole number of 0 or more, not '-3'"},
        std::pair{"spectrogram.pre_emphasis=5",
                  "spectrogram.pre_emphasis takes a number from 0 to 1, not '5'"},
        std::pair{"pitch.low_hz=-100",
                  "pitch.low_hz takes a whole number of 0 or more, not '-100'"}}) {
    // Repeated for three commands, since settings lists values while the other two analyse, and
    // they must refuse alike.
    for (const std::string command : {"settings", "pitch", "formants"}) {
      const CliRun run = cli({command, kRecording, "--no-config", "--set", given});
      EXPECT_EQ(run.code, 2) << command << ' ' << given;
      EXPECT_THAT(run.err, HasSubstr(words)) << command << ' ' << given;
      // The refusal comes before any result, so not even a heading is printed.
      EXPECT_EQ(run.out, "");
    }
  }
  // With no word after it the option gets a message of its own, different from the one for a word
  // that lacks an equals sign.
  EXPECT_THAT(cli({"settings", "--set"}).err, HasSubstr("--set needs NAME=VALUE"));
}

// The value given is a valid one, so the refusal can only concern the option itself.
TEST(SettingsCommand, CommandsThatAnalyseNothingRefuseSet) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"info", "--new"},
        std::vector<std::string>{"new", (dir / "a.stk").string()},
        std::vector<std::string>{"convert", kRecording, (dir / "b.stk").string()},
        std::vector<std::string>{"synth", "--new", (dir / "c.wav").string()}}) {
    // Appends to a copy because the loop variable refers to a const list.
    std::vector<std::string> withSet = args;
    withSet.insert(withSet.end(), {"--no-config", "--set", "pitch.low_hz=60"});
    const CliRun run = cli(withSet);
    EXPECT_EQ(run.code, 2) << args[0];
    EXPECT_THAT(run.err, HasSubstr("unknown option --set")) << args[0];
  }
  // Three of the commands name an output in this folder, and the refusal must come before any of
  // them is created.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Compares whole outputs, so a change in a single printed value counts as a difference.
TEST(SettingsCommand, SetChangesWhatTheAnalysesComputeAndTheirGuardsStillHold) {
  const CliRun plain = cli({"formants", kRecording, "--no-config"});
  const CliRun higher =
      cli({"formants", kRecording, "--no-config", "--set", "spectrogram.lpc_order=26"});
  ASSERT_EQ(plain.code, 0) << plain.err;
  ASSERT_EQ(higher.code, 0) << higher.err;
  // Shows that the option has an effect. Without this, the comparison of 27 with 26 would also
  // pass if --set were ignored.
  EXPECT_NE(plain.out, higher.out);
  // Typed odd, used even: 27 tracks as 26 does.
  EXPECT_EQ(cli({"formants", kRecording, "--no-config", "--set", "spectrogram.lpc_order=27"}).out,
            higher.out);

  const CliRun noTrack = cli({"pitch", kRecording, "--no-config", "--set", "pitch.low_hz=0"});
  // 0 is accepted as a setting, so the run reaches the analysis and ends with a reason and code 0
  // instead of a usage error.
  EXPECT_EQ(noTrack.code, 0);
  EXPECT_THAT(noTrack.err, HasSubstr("no pitch track: the calculation low of 0 Hz"));
  EXPECT_EQ(noTrack.out, "time_ms,f0_hz\n");

  // Settings given on the command line are never written to the configuration.
  TempDir dir;
  const std::filesystem::path config = dir / "VeltranoConf.cfg";
  // This run creates the configuration, so that there is a file for the next command to leave
  // alone.
  ASSERT_EQ(cli({"new", (dir / "a.stk").string(), "--config", config.string()}).code, 0);
  // Read before the run with --set, because a file of the same size could still differ in its
  // bytes.
  const std::string before = fileBytes(config);
  ASSERT_EQ(cli({"settings", "--config", config.string(), "--set", "pitch.low_hz=60"}).code, 0);
  EXPECT_EQ(fileBytes(config), before);
}

// Writes window lengths the --set option would refuse into a configuration, then compares that run
// with one that names the nearest accepted length. 4 is taken as 32 and 20000 as 8192.
TEST(SettingsCommand, WindowLengthsFromAFileAreAnalysedAtTheNearestThePopUpsOffer) {
  TempDir dir;
  for (const auto& [stored, nearest] : {std::pair{4, 32}, std::pair{20000, 8192}}) {
    MyDocument source;
    // Both lengths are changed so that the same file serves both commands of the inner loop.
    source.m_analysis.m_nFFTWindowLength = stored;
    source.m_analysis.m_nSpecWindowLength = stored;
    const std::vector<std::uint8_t> image = buildConfigurationImage(source);
    // The same name is used in both rounds; opening the stream for writing empties the file first.
    const std::filesystem::path config = dir / "odd-lengths.cfg";
    std::ofstream(config, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    const std::string points = std::to_string(nearest);
    for (const std::string command : {"spectrum", "formants"}) {
      std::vector<std::string> odd = {command, kRecording, "--config", config.string()};
      // The frame has to be added before the list is copied below, so that the two command lines
      // differ in the --set options alone.
      if (command == "spectrum") odd.insert(odd.end(), {"--frame", "30"});
      std::vector<std::string> offered = odd;
      offered.insert(offered.end(), {"--set", "fft.window_points=" + points, "--set",
                                     "spectrogram.window_points=" + points});
      const CliRun fromFile = cli(odd);
      // Stops on a failed run, since two failures with empty output would compare as equal.
      ASSERT_EQ(fromFile.code, 0) << fromFile.err;
      EXPECT_EQ(fromFile.out, cli(offered).out) << command << ' ' << stored;
    }
  }
}
