// Whole commands of veltrano-cli, each run a process of its own: a 60-s table synthesized at
// 22050 Hz into a WAV file, the pitch track and formant frames of a 10-s recording, the
// spectrogram at Praat's broad-band resolution (one column per 2 ms, 116 rows, no formants) of
// 10.8 s and 30 s, and the pitch track of a 120-s recording at 48 kHz.
#include "BenchDocuments.h"
#include "VoiceLikeSignal.h"
#include "document/AtomicFile.h"
#include "document/MyDocument.h"
#include "document/WaveFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each benchmark prepares its argument list once, outside the timing, and hands it to runCommand,
// which spawns the program, waits for it and marks the benchmark as failed if the exit was not a
// clean zero. Input files come from a function-local static, built when a benchmark first asks for
// a path and removed at exit. Start-up and exit of the process are part of the times measured, and
// the version benchmark shows how large that share is.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The inputs, made once in a private folder that goes with the program.
class Inputs {
public:
  Inputs() {
    std::string pattern = (fs::temp_directory_path() / "veltrano-cli-bench.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder for the inputs");
    m_folder = pattern;
    writeSixtySecondTable();
    writeRecording(recording(), 10.0, 11025);
    writeRecording(recording(10.8), 10.8, 11025);
    writeRecording(recording(30.0), 30.0, 11025);
    writeRecording(highRateRecording(), 120.0, 48000);
  }
  ~Inputs() {
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }

  fs::path table() const { return m_folder / "sixty-seconds.stk"; }
  fs::path recording() const { return m_folder / "ten-seconds.wav"; }
  fs::path recording(double seconds) const {
    return m_folder / (std::to_string(static_cast<int>(seconds * 1000)) + "-ms.wav");
  }
  fs::path highRateRecording() const { return m_folder / "two-minutes-48000.wav"; }
  fs::path picture() const { return m_folder / "out.png"; }
  fs::path output() const { return m_folder / "out.wav"; }

private:
  void writeSixtySecondTable() const {
    MyDocument doc = movingVowelDocument(60.0, true);
    std::string error;
    if (!doc.saveToURL(table(), &error)) throw std::runtime_error(error);
  }

  static void writeRecording(const fs::path& path, double seconds, std::uint32_t rate) {
    const std::vector<std::byte> wave =
        waveFileBytes(voiceLikeSignal(seconds, static_cast<double>(rate)), rate);
    std::string error;
    if (!writeFileAtomically(path, {reinterpret_cast<const char*>(wave.data()), wave.size()},
                             &error))
      throw std::runtime_error(error);
  }

  fs::path m_folder;
};

const Inputs& inputs() {
  static const Inputs made;
  return made;
}

// Runs veltrano-cli with `args` (its results to /dev/null) and waits for it; a failed command
// ends the benchmark.
void runCommand(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = VELTRANO_CLI;
  argv.push_back(program.data());
  // posix_spawn wants pointers to mutable characters, so the arguments are copied. argv points
  // into these strings, which must stay unchanged and in scope until the spawn.
  std::vector<std::string> words = args;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is redirected, so the command's error messages still reach the terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: posix_spawn returns an error number, and after a failed spawn child must
  // not reach waitpid, where 0 would mean a whole process group. WEXITSTATUS has a meaning only
  // after WIFEXITED, so death by a signal also counts as failure.
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    state.SkipWithError("veltrano-cli failed");
}

void SynthCommand60sAt22050Hz(benchmark::State& state) {
  const std::vector<std::string> args = {"synth", inputs().table().string(),
                                         inputs().output().string(), "--no-config"};
  for (auto _ : state)
    runCommand(state, args);
}

void PitchCommand10s(benchmark::State& state) {
  const std::vector<std::string> args = {"pitch", inputs().recording().string(), "--no-config"};
  for (auto _ : state)
    runCommand(state, args);
}

void FormantsCommand10s(benchmark::State& state) {
  const std::vector<std::string> args = {"formants", inputs().recording().string(), "--no-config"};
  for (auto _ : state)
    runCommand(state, args);
}

// Argument: the recording's length in ms (10800 or 30000), one column per 2 ms.
void SpectrogramCommandAtPraatResolution(benchmark::State& state) {
  const double seconds = static_cast<double>(state.range(0)) / 1000.0;
  const std::vector<std::string> args = {"spectrogram",
                                         inputs().recording(seconds).string(),
                                         inputs().picture().string(),
                                         "--columns",
                                         std::to_string(state.range(0) / 2),
                                         "--rows",
                                         "116",
                                         "--no-config",
                                         "--set",
                                         "spectrogram.formant_tracking=0"};
  for (auto _ : state)
    runCommand(state, args);
}

void PitchCommand10800ms(benchmark::State& state) {
  const std::vector<std::string> args = {"pitch", inputs().recording(10.8).string(), "--no-config"};
  for (auto _ : state)
    runCommand(state, args);
}

// Converted to the analysis rate first, in pieces on the cores.
void PitchCommand120sAt48kHz(benchmark::State& state) {
  const std::vector<std::string> args = {"pitch", inputs().highRateRecording().string(),
                                         "--no-config"};
  for (auto _ : state)
    runCommand(state, args);
}

// The program's start-up and end alone.
void VersionCommand(benchmark::State& state) {
  for (auto _ : state)
    runCommand(state, {"--version"});
}

BENCHMARK(SynthCommand60sAt22050Hz)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PitchCommand10s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormantsCommand10s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrogramCommandAtPraatResolution)
    ->Arg(10800)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(PitchCommand10800ms)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PitchCommand120sAt48kHz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(VersionCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
