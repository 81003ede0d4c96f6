#pragma once

#include "document/DocumentOpen.h"
#include "table/ApplySettings.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Bad usage of the command line (exit code 2); the message says what was wrong.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Bad input or a failed write (exit code 1); the message names the file and the problem.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The report of a failure that is neither bad usage nor bad input, in words the user should
// see: "name: reason" of the program's own error, "Memory Error" for memory that could not be
// had, and never a library's own text (which names no file and no remedy).
std::string describeFailure(const std::exception& failure);

// The setting change `NAME=VALUE` gives, converted as the settings sheets convert a typed value;
// an unknown name or a value its setting cannot hold is a UsageError that names it.
SettingChange settingChangeOf(const std::string& assignment);

// Whether a subcommand takes `--set NAME=VALUE`: the ones that analyse, and `settings`.
enum class SettingsOption { Refused, Taken };

// The arguments of one subcommand: options (anywhere after its name) and positional words.
// Every subcommand takes `--config FILE` (that file as the application's configuration) or
// `--no-config` (built-in settings, nothing read or written); without them the application's own
// configuration file is used.
class CommandArgs {
public:
  // `missing` says whether the subcommand writes a missing configuration file: only those that
  // save something do. With SettingsOption::Taken every `--set NAME=VALUE` is taken and checked
  // here; an unknown name or a value its setting cannot hold is bad usage that names it.
  CommandArgs(std::vector<std::string> words, MissingConfiguration missing,
              SettingsOption settings = SettingsOption::Refused);

  // Removes `--name` and reports whether it was there; given twice it is bad usage.
  bool takeFlag(const std::string& name);
  // Removes `--name VALUE` and returns VALUE, or `fallback` when the option is absent; given
  // twice it is bad usage.
  std::string takeValue(const std::string& name, const std::string& fallback);
  // The positional words once every option has been taken; an unknown option is bad usage.
  std::vector<std::string> positionals() const;

  // Where the subcommand's documents take their settings from.
  const DocumentConfiguration& configuration() const { return m_configuration; }
  // Whether the file was named with --config: only then is a file that is not used reported.
  bool configurationNamed() const { return m_configurationNamed; }
  // The settings given with --set, in the order given (a later one of a name wins). Every
  // document the subcommand makes or opens takes them.
  const std::vector<SettingChange>& settingChanges() const { return m_settingChanges; }

private:
  std::vector<std::string> m_words;
  DocumentConfiguration m_configuration;
  bool m_configurationNamed = false;
  std::vector<SettingChange> m_settingChanges;
};

// Removes every `word` from `words` and reports whether there was one; twice is bad usage.
bool takeOnce(std::vector<std::string>& words, const std::string& word);

// Where a subcommand writes: its results to out(); warnings and errors to the error stream, one
// line each naming the subcommand; the run log ("strat synthesize" ...) to log(), which reaches
// the error stream only with --verbose (an option of every subcommand), so that a run that
// succeeds is silent there.
class CommandStreams {
public:
  CommandStreams(std::string_view command, std::ostream& out, std::ostream& err, bool verbose);
  CommandStreams(const CommandStreams&) = delete;
  CommandStreams& operator=(const CommandStreams&) = delete;

  std::ostream& out() const { return m_out; }
  std::ostream& log() { return m_verbose ? m_err : m_discarded; }
  void report(std::string_view message) const;
  // The error stream itself and the --verbose choice, for a command whose workers report into
  // streams of their own and hand on what they wrote.
  std::ostream& err() const { return m_err; }
  bool verbose() const { return m_verbose; }

private:
  std::string m_command;
  std::ostream& m_out;
  std::ostream& m_err;
  bool m_verbose;
  std::ostream m_discarded{nullptr};
};
