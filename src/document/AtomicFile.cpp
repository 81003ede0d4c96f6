#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

bool failWith(std::string* error, const std::string& what, int code) {
  if (error) *error = what + ": " + std::strerror(code);
  return false;
}

// Opens a fresh file beside `target`; the permissions follow the process's umask.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = target;
    temporary += ".tmp" + std::to_string(random());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error) {
  std::filesystem::path temporary;
  const int fd = createTemporary(target, temporary);
  if (fd < 0) return failWith(error, "cannot create a file beside " + target.string(), errno);

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int code = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temporary.c_str());
      return failWith(error, "cannot write " + target.string(), code);
    }
    written += static_cast<std::size_t>(n);
  }
  // The descriptor is closed whether or not the flush succeeded.
  const bool synced = ::fsync(fd) == 0;
  const int syncCode = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    const int code = synced ? errno : syncCode;
    ::unlink(temporary.c_str());
    return failWith(error, "cannot write " + target.string(), code);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return failWith(error, "cannot replace " + target.string(), code);
  }
  return true;
}
