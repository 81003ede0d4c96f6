/*
 * Takes a subcommand's options out of its word list and supplies the texts for its failures. The
 * CommandArgs constructor removes the options that concern settings and configuration, the command
 * then takes its own with takeFlag and takeValue, and positionals() comes last, since whatever
 * still looks like an option by then is refused. Mistakes are thrown as UsageError.
 */
#include "CliSupport.h"

#include "document/ConfigurationFile.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <new>

namespace {

[[noreturn]] void givenTwice(const std::string& name) {
  throw UsageError(name + " is given more than once: give it once");
}

// What a value of the setting must be, for the message that refuses another.
std::string_view expectedValue(NamedSetting::Kind kind) {
  switch (kind) {
  case NamedSetting::Kind::Integer:
    return "a whole number";
  case NamedSetting::Kind::Flag:
    return "0 or 1";
  case NamedSetting::Kind::Real:
    return "a number";
  case NamedSetting::Kind::WindowPoints:
    return "a window length of 32, 64, 128, 256, 512, 1024, 2048, 4096 or 8192 points";
  case NamedSetting::Kind::SampleRate:
    return "11025 or 22050";
  }
  // Reached only by a kind without a case above; leaving out a default label lets compilers warn
  // when an enumerator is added.
  return "a value";
}

} // namespace

std::string describeFailure(const std::exception& failure) {
  // The dynamic type decides the wording, so the caller must pass the caught exception by
  // reference, not a sliced copy.
  if (const auto* error = dynamic_cast<const VeltranoError*>(&failure))
    return error->name + ": " + error->reason;
  if (dynamic_cast<const std::bad_alloc*>(&failure))
    return std::string(kMemoryError) + ": Unable to allocate memory";
  return "the command failed on an unexpected error";
}

SettingChange settingChangeOf(const std::string& assignment) {
  // The first '=' splits the text, so a value may contain further ones: "a=b=c" is name "a" and
  // value "b=c".
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos)
    throw UsageError("--set takes NAME=VALUE, not '" + assignment + "'");
  const std::string name = assignment.substr(0, equals);
  const std::string value = assignment.substr(equals + 1);
  const NamedSetting* setting = namedSetting(name);
  if (!setting)
    throw UsageError("--set " + assignment + ": there is no setting '" + name +
                     "' (veltrano-cli settings lists them)");
  const std::optional<double> parsed = parsedSettingValue(*setting, value);
  if (!parsed) {
    // A value that can be read but was not accepted is taken to be out of range. Only then is the
    // setting's range read and added to the message.
    const bool outOfRange = exactSettingValue(*setting, value).has_value();
    throw UsageError("--set " + assignment + ": " + name + " takes " +
                     std::string(expectedValue(setting->kind)) +
                     (outOfRange ? " " + rangeText(*setting->range) : std::string()) + ", not '" +
                     value + "'");
  }
  return {setting, *parsed};
}

bool takeOnce(std::vector<std::string>& words, const std::string& word) {
  // Every copy is removed before the count is checked: 0 gives false, 1 gives true, 2 or more
  // throws.
  const auto removed = std::erase(words, word);
  if (removed > 1) givenTwice(word);
  return removed == 1;
}

CommandArgs::CommandArgs(std::vector<std::string> words, MissingConfiguration missing,
                         SettingsOption settings)
    : m_words(std::move(words)) {
  // erase returns the word after the removed pair, where the search goes on. From "a.wav --set x=1
  // --set x=2" the words keep "a.wav", and the changes are x=1, then x=2.
  if (settings == SettingsOption::Taken)
    for (auto it = m_words.begin();
         (it = std::find(it, m_words.end(), "--set")) != m_words.end();) {
      if (it + 1 == m_words.end()) throw UsageError("--set needs NAME=VALUE");
      m_settingChanges.push_back(settingChangeOf(*(it + 1)));
      it = m_words.erase(it, it + 2);
    }
  const bool none = takeFlag("--no-config");
  const std::string file = takeValue("--config", "");
  if (none && !file.empty()) throw UsageError("--config and --no-config exclude each other");
  m_configuration.missing = missing;
  if (!file.empty()) {
    m_configuration.file = file;
    m_configurationNamed = true;
  } else if (!none) {
    // An empty path leaves the configuration's file as it was default-made.
    std::filesystem::path own = applicationConfigurationPath();
    if (!own.empty()) m_configuration.file = std::move(own);
  }
}

bool CommandArgs::takeFlag(const std::string& name) {
  return takeOnce(m_words, name);
}

std::string CommandArgs::takeValue(const std::string& name, const std::string& fallback) {
  auto it = std::find(m_words.begin(), m_words.end(), name);
  if (it == m_words.end()) return fallback;
  if (it + 1 == m_words.end()) throw UsageError(name + " needs a value");
  // Copied before the erase, which would invalidate it. The next word is taken whatever it looks
  // like, even another option's name.
  std::string value = *(it + 1);
  it = m_words.erase(it, it + 2);
  if (std::find(it, m_words.end(), name) != m_words.end()) givenTwice(name);
  return value;
}

std::vector<std::string> CommandArgs::positionals() const {
  // Only words that begin with two dashes are refused; "-x" or "-" passes as a positional word.
  for (const std::string& w : m_words)
    if (w.size() > 1 && w[0] == '-' && w[1] == '-') throw UsageError("unknown option " + w);
  return m_words;
}

CommandStreams::CommandStreams(std::string_view command, std::ostream& out, std::ostream& err,
                               bool verbose)
    : m_command(command), m_out(out), m_err(err), m_verbose(verbose) {}

void CommandStreams::report(std::string_view message) const {
  m_err << "veltrano-cli " << m_command << ": " << message << '\n';
}
