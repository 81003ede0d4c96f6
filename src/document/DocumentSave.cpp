/*
 * Turns the document into parameter text and puts it on disk in one atomic write. Both writers
 * build the whole text in memory first, and a VeltranoError thrown on the way becomes a reason
 * string instead of leaving the method. saveToURL adds the bookkeeping of a real save to
 * writeSafelyToURL, whereas an export puts the change mark back as it found it.
 */
#include "AtomicFile.h"
#include "MyDocument.h"
#include "VeltranoError.h"

#include <algorithm>

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Writes `text` to `url` atomically (a read-only file only when `readOnly` says to overwrite
// it); false with the reason when it cannot.
bool writeParameterFile(const std::filesystem::path& url, const std::string& text,
                        std::string& reason, ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse) {
  if (!isAscii(text)) {
    reason = cannotWrite(url, "a parameter name is not ASCII text");
    return false;
  }
  return writeFileAtomically(url, text, &reason, MissingFolder::Fail, readOnly);
}

} // namespace

std::uint8_t MyDocument::writeSafelyToURL(const std::filesystem::path& url,
                                          const std::string& typeName, std::string* error,
                                          ReadOnlyTarget readOnly) {
  std::string text;
  std::string reason;
  bool written = false;
  try {
    text = Save_STK_FileType50(m_bSaveAll);
    written = writeParameterFile(url, text, reason, readOnly);
  } catch (const VeltranoError& e) {
    reason = cannotWrite(url, e.reason);
  }
  // Reverting is possible only after a successful write; after a failure _fileData holds text that
  // never reached the disk, or nothing when building it threw.
  _bDoRevert = written ? 1 : 0;
  _fileTypeName = typeName;
  _fileData = std::move(text);
  if (!written && error) *error = reason;
  return written;
}

std::uint8_t MyDocument::exportSelectedToURL(const std::filesystem::path& url, std::string* error) {
  const bool edited = isDocumentEdited(); // the writer marks the document changed
  std::string reason;
  bool written = false;
  try {
    written = writeParameterFile(url, Save_STK_FileType50(0), reason);
  } catch (const VeltranoError& e) {
    reason = cannotWrite(url, e.reason);
  }
  // Runs after a failed write too, since the text may already have been built by then.
  updateChangeCount(edited ? Change::Done : Change::Cleared);
  if (!written && error) *error = reason;
  return written;
}

std::uint8_t MyDocument::saveToURL(const std::filesystem::path& url, std::string* error,
                                   ReadOnlyTarget readOnly) {
  // A failed save returns before the document takes the new URL or loses its change mark.
  if (!writeSafelyToURL(url, "stk", error, readOnly)) return 0;
  fileURL = url;
  updateChangeCount(Change::Cleared);
  return 1;
}
