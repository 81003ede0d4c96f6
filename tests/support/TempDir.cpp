/*
 * Makes a uniquely named temporary folder and removes it with its contents on destruction,
 * ignoring removal errors.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrano-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, hence the mutable buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}
