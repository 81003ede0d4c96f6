#include "DocumentSupport.h"

#include "document/AtomicFile.h"
#include "document/DocumentOpen.h"
#include "document/VeltranoError.h"

#include <sstream>

namespace {

void reportConfigurationWarning(const MyDocument& doc, CommandStreams& io) {
  if (!doc.m_strConfigurationWarning.empty())
    io.report("the settings could not be saved: " + doc.m_strConfigurationWarning);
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
    reportConfigurationWarning(*doc, io);
    return doc;
  } catch (const VeltranoError& e) {
    throw InputError("new document: " + describe(e));
  }
}

std::unique_ptr<MyDocument> openDocumentFor(const CommandArgs& args, const std::string& path,
                                            CommandStreams& io) {
  std::unique_ptr<MyDocument> doc;
  try {
    doc = openDocumentFile(path, args.configuration());
  } catch (const VeltranoError& e) {
    throw InputError(path + ": " + describe(e));
  }
  reportConfigurationWarning(*doc, io);
  // What the workstation shows in its alert "error" while the document opens all the same.
  std::istringstream warnings(doc->m_strOpenWarning);
  for (std::string warning; std::getline(warnings, warning);)
    io.report(path + ": warning: " + warning);
  return doc;
}

void writeOutput(const std::string& path, std::string_view bytes) {
  std::string error;
  if (!writeFileAtomically(path, bytes, &error)) throw InputError(error);
}

void saveDocument(MyDocument& doc, const std::string& path) {
  std::string error;
  if (!doc.saveToURL(path, &error)) throw InputError(error);
}
