// Whole commands of veltrano-cli, each run a process of its own: a 60-s table synthesized at
// 22050 Hz into a WAV file, and the pitch track and formant frames of a 10-s recording.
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
    // mkdtemp overwrites the X's in place, so the string must be writable and names the real
    // folder only after the call.
    std::string pattern = (fs::temp_directory_path() / "veltrano-cli-bench.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder for the inputs");
    m_folder = pattern;
    writeSixtySecondTable();
    writeTenSecondRecording();
  }
  ~Inputs() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }

  fs::path table() const { return m_folder / "sixty-seconds.stk"; }
  fs::path recording() const { return m_folder / "ten-seconds.wav"; }
  fs::path output() const { return m_folder / "out.wav"; }

private:
  void writeSixtySecondTable() const {
    MyDocument doc = movingVowelDocument(60.0, true);
    std::string error;
    if (!doc.saveToURL(table(), &error)) throw std::runtime_error(error);
  }

  void writeTenSecondRecording() const {
    // 10 s at 11025 Hz is 110250 samples; the rate given to the header must match the one used for
    // synthesis.
    const std::vector<std::byte> wave = waveFileBytes(voiceLikeSignal(10.0, 11025.0), 11025);
    std::string error;
    if (!writeFileAtomically(recording(), {reinterpret_cast<const char*>(wave.data()), wave.size()},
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

// The program's start-up and end alone.
void VersionCommand(benchmark::State& state) {
  for (auto _ : state)
    runCommand(state, {"--version"});
}

// The work happens in a child process, whose CPU time is not in this process's own, so wall-clock
// time has to drive the iteration count.
BENCHMARK(SynthCommand60sAt22050Hz)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PitchCommand10s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormantsCommand10s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VersionCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
