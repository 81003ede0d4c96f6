#pragma once

#include "document/DocumentOpen.h"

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

// The arguments of one subcommand: options (anywhere after its name) and positional words.
// Every subcommand takes `--config FILE` (that file as the application's configuration) or
// `--no-config` (built-in settings, nothing read or written); without them the application's own
// configuration file is used.
class CommandArgs {
public:
  // `missing` says whether the subcommand writes a missing configuration file: only those that
  // save something do.
  CommandArgs(std::vector<std::string> words, MissingConfiguration missing);

  // Removes `--name` and reports whether it was there.
  bool takeFlag(const std::string& name);
  // Removes `--name VALUE` and returns VALUE, or `fallback` when the option is absent.
  std::string takeValue(const std::string& name, const std::string& fallback);
  // The positional words once every option has been taken; an unknown option is bad usage.
  std::vector<std::string> positionals() const;

  // Where the subcommand's documents take their settings from.
  const DocumentConfiguration& configuration() const { return m_configuration; }

private:
  std::vector<std::string> m_words;
  DocumentConfiguration m_configuration;
};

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
