#include "AtomicFile.h"
#include "MyDocument.h"
#include "VeltranoError.h"

#include <algorithm>

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
    if (isAscii(text))
      written = writeFileAtomically(url, text, &reason, MissingFolder::Fail, readOnly);
    else
      reason = cannotWrite(url, "a parameter name is not ASCII text");
  } catch (const VeltranoError& e) {
    reason = cannotWrite(url, e.reason);
  }
  _bDoRevert = written ? 1 : 0;
  _fileTypeName = typeName;
  _fileData = std::move(text);
  if (!written && error) *error = reason;
  return written;
}

std::uint8_t MyDocument::saveToURL(const std::filesystem::path& url, std::string* error,
                                   ReadOnlyTarget readOnly) {
  if (!writeSafelyToURL(url, "stk", error, readOnly)) return 0;
  fileURL = url;
  updateChangeCount(Change::Cleared);
  return 1;
}
