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

void refuseOutputOverInput(const std::string& input, const std::string& output) {
  struct stat in {};
  struct stat out {};
  if (::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0) return;
  if (in.st_dev == out.st_dev && in.st_ino == out.st_ino)
    throw UsageError(output + " is the input file " + input +
                     ": writing it would replace the input, give another output name");
}

void writeOutput(const std::string& path, std::string_view bytes) {
  std::string error;
  if (!writeFileAtomically(path, bytes, &error)) throw InputError(error);
}

void saveDocument(MyDocument& doc, const std::string& path) {
  std::string error;
  if (!doc.saveToURL(path, &error)) throw InputError(error);
}
