#include "DocumentSupport.h"

#include "document/AtomicFile.h"
#include "document/DocumentOpen.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <sstream>
#include <sys/stat.h>

namespace {

void reportConfigurationWarnings(const CommandArgs& args, const MyDocument& doc,
                                 CommandStreams& io) {
  if (!doc.m_strConfigurationWarning.empty())
    io.report("the settings could not be saved: " + doc.m_strConfigurationWarning);
  for (const std::string& unused : doc.m_configurationValuesUnused)
    io.report(doc.configurationFile.string() +
              ": not used, the built-in value is taken: " + unused);
  if (args.configurationNamed() && !doc.m_strConfigurationIgnored.empty())
    io.report(args.configuration().file->string() + ": not used as the configuration (" +
              doc.m_strConfigurationIgnored + "); the built-in settings are used");
}

// The settings given with --set; a time grid they give that the table cannot take is bad usage.
void applyGivenSettings(const CommandArgs& args, MyDocument& doc) {
  try {
    applyNamedSettings(doc, args.settingChanges());
  } catch (const VeltranoError& e) {
    if (e.name == kFileSettingsError) throw UsageError("--set: " + e.reason);
    throw;
  }
}

// Whether --set gives a file setting: applying one lays the table out anew, so the document
// needs its table even when only its model is analysed.
bool givesFileSettings(const CommandArgs& args) {
  return std::ranges::any_of(args.settingChanges(), [](const SettingChange& change) {
    return change.setting->name.starts_with("file.");
  });
}

// The words the workstation's reports give each kind of failure.
std::string describe(const VeltranoError& e) {
  if (e.name == kUnreadableFileError) return "cannot be read: " + e.reason;
  if (e.name == kUnknownFileError) return "cannot be opened: " + e.reason;
  return e.name + ": " + e.reason;
}

} // namespace

std::unique_ptr<MyDocument> newDocumentFor(const CommandArgs& args, CommandStreams& io) {
  try {
    std::unique_ptr<MyDocument> doc = newDocument(args.configuration());
    reportConfigurationWarnings(args, *doc, io);
    applyGivenSettings(args, *doc);
    return doc;
  } catch (const VeltranoError& e) {
    throw InputError("new document: " + describe(e));
  }
}

std::unique_ptr<MyDocument> openDocumentFor(const CommandArgs& args, const std::string& path,
                                            CommandStreams& io, TableUse use) {
  std::unique_ptr<MyDocument> doc;
  try {
    if (givesFileSettings(args)) use = TableUse::Needed;
    doc = openDocumentFile(path, args.configuration(), use);
  } catch (const VeltranoError& e) {
    throw InputError(path + ": " + describe(e));
  }
  reportConfigurationWarnings(args, *doc, io);
  // What the workstation shows in its alert "error" while the document opens all the same.
  std::istringstream warnings(doc->m_strOpenWarning);
  for (std::string warning; std::getline(warnings, warning);)
    io.report(path + ": warning: " + warning);
  try {
    applyGivenSettings(args, *doc);
  } catch (const VeltranoError& e) {
    throw InputError(path + ": " + describe(e));
  }
  return doc;
}

void refuseOutputOverInput(const std::vector<std::string>& inputs, const std::string& output) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0) return;
  for (const std::string& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      throw UsageError(output + " is the input file " + input +
                       ": writing it would replace the input, give another output name");
  }
}

void refuseOutputOverInput(const std::string& input, const std::string& output) {
  refuseOutputOverInput(std::vector{input}, output);
}

bool isStandardOutput(const std::string& path) {
  return path == "-";
}

std::ostream& summaryStream(const std::string& output, CommandStreams& io) {
  return isStandardOutput(output) ? io.log() : io.out();
}

namespace {

// The name the writer is given: standard output is written into as the descriptor it is.
std::string writtenPath(const std::string& path) {
  return isStandardOutput(path) ? "/dev/stdout" : path;
}

// A failure names the output as the user gave it.
std::string givenName(const std::string& path, const std::string& error) {
  if (!isStandardOutput(path)) return error;
  return cannotWrite("standard output", error.substr(cannotWrite(writtenPath(path), "").size()));
}

} // namespace

void writeOutput(const std::string& path, std::string_view bytes) {
  std::string error;
  if (!writeFileAtomically(writtenPath(path), bytes, &error))
    throw InputError(givenName(path, error));
}

void saveDocument(MyDocument& doc, const std::string& path) {
  std::string error;
  if (!doc.saveToURL(writtenPath(path), &error)) throw InputError(givenName(path, error));
}
