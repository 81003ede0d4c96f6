/*
 * Reads a whole file into memory and lets MyDocument interpret the bytes, with the path's
 * extension passed along as a hint to the reader. Failures to read, interpret or write come out as
 * InputError with the path in front, while an opening warning goes to std::cerr and the document
 * is still returned.
 */
#include "DocumentFiles.h"

#include "CliSupport.h"
#include "document/AtomicFile.h"
#include "document/VeltranoError.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::byte> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path.string() + ": cannot be read");
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) throw InputError(path.string() + ": cannot be read");
  std::vector<std::byte> bytes(chars.size());
  std::copy(chars.begin(), chars.end(), reinterpret_cast<char*>(bytes.data()));
  return bytes;
}

} // namespace

std::unique_ptr<MyDocument> openDocument(const std::filesystem::path& path) {
  const std::vector<std::byte> bytes = readBytes(path);
  auto doc = std::make_unique<MyDocument>();
  doc->fileURL = path;
  try {
    if (!doc->readFromData(bytes, path.extension().string()))
      throw InputError(path.string() + ": not a WAV file the workstation can open");
  } catch (const VeltranoError& e) {
    // Only VeltranoError is reworded here; the InputError thrown inside the try is another type
    // and passes through unchanged.
    throw InputError(path.string() + ": " + e.reason);
  }
  if (!doc->m_strOpenWarning.empty())
    std::cerr << "veltrano-cli: " << path.string() << ": error: " << doc->m_strOpenWarning << '\n';
  return doc;
}

void writeOutput(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  const std::string failure = writeFileAtomically(path, bytes);
  if (!failure.empty()) throw InputError(path.string() + ": cannot be written: " + failure);
}
