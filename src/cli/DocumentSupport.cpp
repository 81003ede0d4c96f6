#include "DocumentSupport.h"

#include "document/AtomicFile.h"
#include "document/VeltranoError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

MyDocument configuredDocument(const CommandArgs& args) {
  return args.configurationFile() ? MyDocument(*args.configurationFile()) : MyDocument();
}

void buildTable(MyDocument& doc, const std::string& path) {
  try {
    doc.buildFrameTable();
  } catch (const VeltranoError& e) {
    throw InputError(path + ": " + e.name + ": " + e.reason);
  }
}

} // namespace

MyDocument newDocument(const CommandArgs& args) {
  MyDocument doc = configuredDocument(args);
  buildTable(doc, "new document");
  return doc;
}

MyDocument openDocument(const CommandArgs& args, const std::string& path) {
  const std::string data = readInputFile(path);
  MyDocument doc = configuredDocument(args);
  doc.fileURL = path; // a WAV model moves it to a parameter file beside the recording
  std::string error;
  if (!doc.readFromData(data, "stk", &error))
    throw InputError(path + ": cannot be opened: " + error);
  if (!doc.m_strOpenWarning.empty())
    std::cerr << "veltrano-cli: " << path << ": error: " << doc.m_strOpenWarning << '\n';
  buildTable(doc, path);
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

std::string readInputFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path + ": cannot be read: " + std::strerror(errno));
  std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw InputError(path + ": cannot be read");
  return data;
}
