#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A file the program reads: a regular file only, so that a folder, a pipe or a device is
// refused with a reason instead of blocking or growing without end. Opening never waits for a
// writer at the other end of a pipe.
class InputFile {
public:
  // Throws VeltranoError(errorName, reason) when the file cannot be opened or is not a regular
  // file; the reason says which ("it is a folder", the system's reason, ...).
  InputFile(const std::filesystem::path& path, std::string errorName);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The size the file had when it was opened.
  std::uint64_t size() const { return m_size; }

  // The first `count` bytes, fewer when the file is shorter.
  std::string head(std::size_t count) const;

  // The whole file. Throws VeltranoError when it holds more than `limit` bytes (checked before
  // reading, and again should the file grow meanwhile) or a read fails; `what` names the kind of
  // file in that reason ("a recording").
  std::string readAll(std::uint64_t limit, const std::string& what) const;

private:
  [[noreturn]] void fail(const std::string& reason) const;
  std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t count) const;

  std::string m_errorName;
  int m_fd = -1;
  std::uint64_t m_size = 0;
};

// A size in the units people read ("2 GiB", "300 MiB", "1500 bytes").
std::string readableSize(std::uint64_t bytes);
