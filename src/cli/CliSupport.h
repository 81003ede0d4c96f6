#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Bad usage of the command line (exit code 2); the message says what was wrong.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Bad input or a failed write (exit code 1); the message names the file and the problem.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The arguments of one subcommand: options (anywhere after its name) and positional words.
// Every subcommand takes `--config FILE` (that file as the application's configuration) or
// `--no-config` (built-in settings, nothing read or written); without them the application's
// own configuration file is used.
class CommandArgs {
public:
  explicit CommandArgs(std::vector<std::string> words);

  // Removes `--name` and reports whether it was there.
  bool takeFlag(const std::string& name);
  // Removes `--name VALUE` and returns VALUE, or `fallback` when the option is absent.
  std::string takeValue(const std::string& name, const std::string& fallback);
  // The positional words once every option has been taken; an unknown option is bad usage.
  std::vector<std::string> positionals() const;

  // The configuration file new documents use; none for --no-config.
  const std::optional<std::filesystem::path>& configurationFile() const { return m_configuration; }

private:
  std::vector<std::string> m_words;
  std::optional<std::filesystem::path> m_configuration;
};
