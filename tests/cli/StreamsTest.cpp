/*
 * Checks what goes to standard output, what goes to standard error, and the exit code that goes
 * with it. A table of succeeding runs is executed twice, quiet and verbose, and both runs must
 * print the same results. Further tests cover warnings that leave the run successful and output
 * that cannot be written, which makes it fail. The expected messages are compared in full, so a
 * change in their wording has to be made here too.
 */
#include "CliRun.h"
#include "TempDir.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
const std::string kRecording = kDataDir + "/front-center-11025.wav";
const std::string kTable = kDataDir + "/builtin-v50.stk";
// The entire standard error of a verbose synthesis, compared byte for byte, spelling and order
// included.
constexpr const char* kRunLog = "strat synthesize\nend synthesize\ndone synthesize\n";

struct SucceedingRun {
  const char* name;
  // A function and not a list, because the output paths depend on a temporary folder that exists
  // only while the test runs.
  std::function<std::vector<std::string>(const TempDir&)> args;
  bool synthesizes; // the run log exists only for a synthesis
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of SucceedingRun.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const SucceedingRun& run, std::ostream* os) {
  *os << run.name;
}

// The names become parts of test names, so they must be unique and hold just letters, digits and
// underscores. A run added here needs the right flag: pitch has false for a recording, yet true
// with --synth, since it then synthesizes first.
const SucceedingRun kRuns[] = {
    {"Help", [](const TempDir&) { return std::vector<std::string>{"--help"}; }, false},
    {"Version", [](const TempDir&) { return std::vector<std::string>{"--version"}; }, false},
    {"InfoNew",
     [](const TempDir&) {
       return std::vector<std::string>{"info", "--new"};
     },
     false},
    {"InfoTable",
     [](const TempDir&) {
       return std::vector<std::string>{"info", kTable};
     },
     false},
    {"InfoRecording",
     [](const TempDir&) {
       return std::vector<std::string>{"info", kRecording};
     },
     false},
    {"New",
     [](const TempDir& d) {
       return std::vector<std::string>{"new", (d / "a.stk").string()};
     },
     false},
    {"Convert",
     [](const TempDir& d) {
       return std::vector<std::string>{"convert", kRecording, (d / "a.stk").string()};
     },
     false},
    {"SynthNew",
     [](const TempDir& d) {
       return std::vector<std::string>{"synth", "--new", (d / "a.wav").string()};
     },
     true},
    {"SynthRecording",
     [](const TempDir& d) {
       return std::vector<std::string>{"synth", kRecording, (d / "a.wav").string()};
     },
     true},
    {"Pitch",
     [](const TempDir&) {
       return std::vector<std::string>{"pitch", kRecording};
     },
     false},
    {"PitchOfTheSynthesis",
     [](const TempDir&) {
       return std::vector<std::string>{"pitch", "--synth", kTable};
     },
     true},
    {"Formants",
     [](const TempDir&) {
       return std::vector<std::string>{"formants", kRecording, "--columns", "100"};
     },
     false},
    {"Spectrogram",
     [](const TempDir& d) {
       return std::vector<std::string>{
           "spectrogram", kRecording, (d / "a.png").string(), "--columns", "120", "--rows", "60"};
     },
     false},
};

class SucceedingRuns : public testing::TestWithParam<SucceedingRun> {};

} // namespace

TEST_P(SucceedingRuns, WriteNothingToStandardErrorAndTheRunLogOnlyWhenVerbose) {
  const TempDir dir;
  // Both runs use the same arguments and folder, so the verbose run writes over the files of the
  // quiet one, and a command has to accept an output that already exists.
  std::vector<std::string> args = GetParam().args(dir);
  const CliRun quiet = runProgram(args);
  EXPECT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");

  if (args[0].starts_with("--")) return; // --help and --version take no options
  args.push_back("--verbose");
  const CliRun verbose = runProgram(args);
  EXPECT_EQ(verbose.code, 0) << verbose.err;
  // The log must not leak into the results, or a script that reads them would break under
  // --verbose.
  EXPECT_EQ(verbose.out, quiet.out);
  EXPECT_EQ(verbose.err, GetParam().synthesizes ? kRunLog : "");
}

INSTANTIATE_TEST_SUITE_P(Commands, SucceedingRuns, testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Streams, WarningsReachTheRunnersErrorStreamAndTheRunSucceeds) {
  TempDir dir;
  const std::string recording = fileBytes(kDataDir + "/mono16_short.wav");
  // 30 bytes are 15 samples of 16 bits, so 49 of the announced 64 remain. The file can still be
  // used, hence a warning and exit code 0.
  std::ofstream(dir / "cut.wav", std::ios::binary) << recording.substr(0, recording.size() - 30);
  const CliRun cut = cli({"info", (dir / "cut.wav").string()});
  EXPECT_EQ(cut.code, 0);
  EXPECT_EQ(cut.err, "veltrano-cli info: " + (dir / "cut.wav").string() +
                         ": warning: the recording announces 64 samples but holds 49: the last 15 "
                         "are missing\n");

  // An ordinary file takes the place of the folder, so creating the configuration below it fails
  // with "Not a directory". This works for any user, unlike a folder without write permission,
  // which root could still write to.
  std::ofstream(dir / "file") << "x";
  const fs::path unwritable = dir / "file" / "VeltranoConf.cfg";
  const CliRun saved = cli({"new", (dir / "a.stk").string(), "--config", unwritable.string()});
  EXPECT_EQ(saved.code, 0);
  EXPECT_TRUE(fs::exists(dir / "a.stk"));
  EXPECT_EQ(saved.err, "veltrano-cli new: the settings could not be saved: cannot write " +
                           unwritable.string() + ": cannot make the folder " +
                           (dir / "file").string() + ": Not a directory\n");
}

TEST(Streams, ResultsThatCannotBeWrittenToStandardOutputFailTheRun) {
  // Writing to this device fails with "No space left on device", as on a full disk.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // With its reading end closed, a write to the pipe fails with "Broken pipe". It also raises
  // SIGPIPE, which ends a process by default, so the exit code and message below show that the
  // program outlives the signal.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]); // nobody reads
  const std::pair<int, std::string> outputs[] = {{full, "No space left on device"},
                                                 {pipeEnds[1], "Broken pipe"}};
  for (const auto& [descriptor, reason] : outputs) {
    // Covers computed results and the plain help text, because both must report lost output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"formants", kRecording}, std::vector<std::string>{"--help"}}) {
      const CliRun run = runProgram(args, {.standardOutput = descriptor});
      EXPECT_EQ(run.code, 1) << args[0] << ": " << reason;
      EXPECT_EQ(run.err, "veltrano-cli: the results could not be written to standard output: " +
                             reason + "\n");
    }
  }
  ::close(full);
  ::close(pipeEnds[1]);
}
