#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows before it reports a loop.
constexpr int kMostLinks = 40;

bool fail(std::string* error, const fs::path& target, std::string_view reason) {
  if (error) *error = cannotWrite(target, reason);
  return false;
}

bool failWithCode(std::string* error, const fs::path& target, int code) {
  return fail(error, target, std::strerror(code));
}

// The file a write to `path` replaces: the end of its chain of symbolic links (a link to a
// missing file names that file). False with errno set when the chain loops.
bool followLinks(fs::path& path) {
  for (int link = 0; link < kMostLinks; ++link) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::error_code ec;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return true; // the open below reports what is wrong with the path
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  errno = ELOOP;
  return false;
}

fs::path folderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Opens a fresh file beside `file`; its permissions follow the process's umask.
int createTemporary(const fs::path& file, fs::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = file;
    temporary += ".tmp" + std::to_string(random());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the file the old one's permission bits before any byte of a private file is in it, writes
// everything and syncs it. 0, or the error code of the step that failed.
int fillTemporary(int fd, std::string_view bytes, const fs::path& replaced) {
  struct stat old {};
  if (::stat(replaced.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd, old.st_mode & 07777) != 0)
    return errno;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    written += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

std::string cannotWrite(const fs::path& target, std::string_view reason) {
  return "cannot write " + target.string() + ": " + std::string(reason);
}

bool writeFileAtomically(const fs::path& target, std::string_view bytes, std::string* error,
                         MissingFolder missingFolder) {
  fs::path file = target;
  if (!followLinks(file)) return failWithCode(error, target, errno);
  const fs::path folder = folderOf(file);
  if (missingFolder == MissingFolder::Create) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      return fail(error, target, "cannot make the folder " + folder.string() + ": " + ec.message());
  }

  fs::path temporary;
  const int fd = createTemporary(file, temporary);
  if (fd < 0) return failWithCode(error, target, errno);
  const int code = fillTemporary(fd, bytes, file);
  // The descriptor is closed whether or not the bytes reached the disk.
  const int closeCode = ::close(fd) == 0 ? 0 : errno;
  if (code != 0 || closeCode != 0) {
    ::unlink(temporary.c_str());
    return failWithCode(error, target, code != 0 ? code : closeCode);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int renameCode = errno;
    ::unlink(temporary.c_str());
    return failWithCode(error, target, renameCode);
  }
  // The rename is not synced: after a crash the folder holds the old file or the whole new one,
  // which is all that replacing it atomically promises.
  return true;
}
