/*
 * Opens a regular file read-only and reads it by position, reporting failures to open or read
 * under the error name the caller chose. The constructor settles type, descriptor and size, and
 * the reads rely on all three. Since readAt takes its own offset and moves no file position, head
 * and readAll can be called in any order and more than once.
 */
#include "InputFile.h"

#include "VeltranoError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What is wrong with reading a file of this type; empty for a regular file.
std::string notARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is a device, not a regular file";
}

} // namespace

InputFile::InputFile(const std::filesystem::path& path, std::string errorName)
    : m_errorName(std::move(errorName)) {
  // The type is checked before opening: opening a device may already do something.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) fail(std::strerror(errno));
  if (const std::string wrong = notARegularFile(status.st_mode); !wrong.empty()) fail(wrong);
  // O_NONBLOCK keeps the open from waiting should a pipe have taken the path's place since the
  // check above.
  m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) fail(std::strerror(errno));
  // The path may have been replaced in between.
  if (::fstat(m_fd, &status) != 0) fail(std::strerror(errno));
  if (const std::string wrong = notARegularFile(status.st_mode); !wrong.empty()) fail(wrong);
  m_size = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile() {
  if (m_fd >= 0) ::close(m_fd);
}

void InputFile::fail(const std::string& reason) const {
  // The destructor does not run for an object whose constructor throws, so the descriptor is
  // closed here.
  if (m_fd >= 0) ::close(m_fd);
  throw VeltranoError(m_errorName, reason);
}

std::size_t InputFile::readAt(std::uint64_t offset, char* buffer, std::size_t count) const {
  std::size_t done = 0;
  // pread may return fewer bytes than asked for, so the loop goes on until the count is met or the
  // file ends.
  while (done < count) {
    const ssize_t n = ::pread(m_fd, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw VeltranoError(m_errorName, std::strerror(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::string InputFile::head(std::size_t count) const {
  std::string bytes(count, '\0');
  bytes.resize(readAt(0, bytes.data(), count));
  return bytes;
}

std::string InputFile::readAll(std::uint64_t limit, const std::string& what) const {
  const auto tooLarge = [&](std::uint64_t size) {
    return VeltranoError(m_errorName, "the file holds " + readableSize(size) + ", more than the " +
                                          readableSize(limit) + " " + what + " may have");
  };
  if (m_size > limit) throw tooLarge(m_size);
  constexpr std::size_t kGrowth = std::size_t{1} << 20;
  std::string bytes;
  std::size_t held = 0;
  try {
    // One byte more than the size tells a file that grew meanwhile: it is read on, up to the
    // limit.
    bytes.resize(static_cast<std::size_t>(m_size) + 1);
    // For a file of 100 bytes the buffer has 101: reading 100 leaves it unfilled and ends the
    // loop. Had the file grown, the full buffer would bring another 1 MiB of room.
    while (true) {
      held += readAt(held, bytes.data() + held, bytes.size() - held);
      if (held < bytes.size()) break;
      if (held > limit) throw tooLarge(held);
      bytes.resize(held + kGrowth);
    }
  } catch (const std::bad_alloc&) {
    throw VeltranoError(std::string(kMemoryError),
                        "Unable to allocate memory for a file of " + readableSize(m_size));
  }
  bytes.resize(held);
  return bytes;
}

std::string readableSize(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  // Only exact multiples are shortened: 1.5 GiB reads 1536 MiB, and one byte more is given in
  // bytes. The lower bound keeps 0 from becoming 0 GiB.
  if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}
