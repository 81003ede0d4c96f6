#pragma once

#include "TempDir.h"
#include "cli/Cli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// One run of the command line in this process, with what it printed.
struct CliRun {
  int code;
  std::string out;
  std::string err;
};

inline CliRun cli(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = runCli(args, out, err);
  return {code, out.str(), err.str()};
}

// The bytes of a file the command wrote.
inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of a command's comma-separated output; its first line, the header, in `header`.
inline std::vector<std::vector<double>> csvRows(const std::string& text,
                                                std::string* header = nullptr) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  if (header) *header = line;
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');)
      row.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

// How the installed program is run: where its standard output goes (a file of the run's own
// unless a descriptor is given), and the resources and time it may take, so that a runaway
// ends as a failed run instead of holding up the tests.
struct ProgramLimits {
  int standardOutput = -1;
  rlim_t addressSpace = RLIM_INFINITY; // bytes
  rlim_t cpuSeconds = RLIM_INFINITY;
  unsigned wallSeconds = 0; // 0: no limit
};

// The environment of a run. Under the sanitizers, whose shadow memory takes more address space
// than any limit leaves, the address-space limit becomes the sanitizer's: an allocation of more
// than half of it fails (malloc and calloc return null, as without them), and a run whose memory
// grows past it ends.
inline std::vector<std::string> programEnvironment([[maybe_unused]] const ProgramLimits& limits) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable)
    environment.emplace_back(*variable);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  if (limits.addressSpace != RLIM_INFINITY) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string name = "ASAN_OPTIONS";
#else
    const std::string name = "TSAN_OPTIONS";
#endif
    const char* given = std::getenv(name.c_str());
    const rlim_t megabytes = limits.addressSpace >> 20;
    std::erase_if(environment, [&](const std::string& v) { return v.starts_with(name + "="); });
    environment.push_back(
        name + "=" + (given ? std::string(given) + ":" : std::string()) +
        "allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(megabytes / 2) +
        ":hard_rss_limit_mb=" + std::to_string(megabytes));
  }
#endif
  return environment;
}

// The program's own lines of what it wrote to standard error: under the sanitizers their note
// on an allocation that failed ("==PID==WARNING: ...") is left out, since the run that follows
// it is what the test looks at.
inline std::string programLines(const std::string& err) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  std::istringstream lines(err);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (!(line.starts_with("==") && line.find("==WARNING:") != std::string::npos))
      kept += line + '\n';
  return kept;
#else
  return err;
#endif
}

// One run of the installed program, with what it wrote to its standard output and error: what
// any part of it printed, not only what reached the streams runCli was given. A run ended by a
// signal (a limit's, for one) gives code -1.
inline CliRun runProgram(const std::vector<std::string>& args, const ProgramLimits& limits = {}) {
  const TempDir dir;
  const std::string outPath = (dir / "out").string();
  const std::string errPath = (dir / "err").string();
  std::vector<std::string> words = {VELTRANO_CLI_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = programEnvironment(limits);
  std::vector<char*> envp;
  for (std::string& variable : environment)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const rlim_t addressSpace = RLIM_INFINITY; // the sanitizer's own limit holds instead
#else
  const rlim_t addressSpace = limits.addressSpace;
#endif
  const pid_t pid = fork();
  if (pid < 0) return {-1, "", std::strerror(errno)};
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    const int out = limits.standardOutput >= 0
                        ? limits.standardOutput
                        : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    const rlimit space{addressSpace, addressSpace};
    const rlimit cpu{limits.cpuSeconds, limits.cpuSeconds};
    if (addressSpace != RLIM_INFINITY && ::setrlimit(RLIMIT_AS, &space) != 0) ::_exit(127);
    if (limits.cpuSeconds != RLIM_INFINITY && ::setrlimit(RLIMIT_CPU, &cpu) != 0) ::_exit(127);
    if (limits.wallSeconds > 0) ::alarm(limits.wallSeconds); // the alarm outlives the exec
    ::execve(VELTRANO_CLI_PATH, argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          limits.standardOutput >= 0 ? std::string() : fileBytes(outPath),
          programLines(fileBytes(errPath))};
}
