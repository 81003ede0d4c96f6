#include "AtomicFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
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

// The named temporaries that exist at this moment, removed by the handler of a signal that ends
// the process. A signal handler can reach nothing else, so this one table is process-wide; its
// slots are claimed and released without locks, as the handler may run at any instruction.
class NamedTemporaries {
public:
  // A slot holding `path`, or -1 when every slot is taken (the file is then not removed).
  static int add(const fs::path& path) {
    installHandlers();
    const std::string& text = path.native();
    if (text.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
      bool expected = false;
      if (!s_claimed[i].compare_exchange_strong(expected, true)) continue;
      std::memcpy(s_paths[i].data(), text.c_str(), text.size() + 1);
      s_live[i].store(true, std::memory_order_release);
      return i;
    }
    return -1;
  }

  static void remove(int slot) {
    if (slot < 0) return;
    s_live[slot].store(false, std::memory_order_release);
    s_claimed[slot].store(false, std::memory_order_release);
  }

private:
  static constexpr int kSlots = 64;
  static constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

  // Only where the signal would end the process as it stands: a handler the program installed
  // itself is left alone.
  static void installHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
      for (int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction removing {};
        removing.sa_handler = &removeAndEnd;
        sigemptyset(&removing.sa_mask);
        removing.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &removing, nullptr);
      }
    });
  }

  // The handler is reset by SA_RESETHAND: raising the signal again ends the process as it
  // would have ended.
  static void removeAndEnd(int signal) {
    for (int i = 0; i < kSlots; ++i)
      if (s_live[i].load(std::memory_order_acquire)) ::unlink(s_paths[i].data());
    ::raise(signal);
  }

  static inline std::array<std::atomic<bool>, kSlots> s_claimed{};
  static inline std::array<std::atomic<bool>, kSlots> s_live{};
  static inline std::array<std::array<char, PATH_MAX>, kSlots> s_paths{};
};

// The file a write to `path` replaces: the end of its chain of symbolic links (a link to a
// missing file names that file). `throughProc` tells whether the chain passes through /proc, as
// /dev/stdout does: such a name stands for an open descriptor, never for a file to replace.
// False with errno set when the chain loops.
bool followLinks(fs::path& path, bool& throughProc) {
  throughProc = false;
  for (int link = 0; link < kMostLinks; ++link) {
    // Its links name descriptors, not paths: opening the name itself reaches what they stand for.
    if (path.native().starts_with("/proc/")) {
      throughProc = true;
      return true;
    }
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

// 0, or the error code of the write that failed.
int writeAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// Closes `fd` and gives the first of `code` and the close's error code.
int closeWith(int fd, int code) {
  const int closeCode = ::close(fd) == 0 ? 0 : errno;
  return code != 0 ? code : closeCode;
}

// A pipe, a device or a descriptor's name: the bytes go into it as they are.
bool writeDirectly(const fs::path& target, const fs::path& file, std::string_view bytes, int flags,
                   std::string* error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | flags);
  if (fd < 0) return failWithCode(error, target, errno);
  const int code = closeWith(fd, writeAll(fd, bytes));
  return code == 0 || failWithCode(error, target, code);
}

// A name in `folder` that no file has; short, so that a long target name never makes it too long.
fs::path temporaryName(const fs::path& folder) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char name[32];
  std::snprintf(name, sizeof name, ".veltrano-%012llx",
                static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return folder / name;
}

// The file the new content is written into before it is put in place: unnamed while it can be,
// so that nothing is left beside the target however the process ends.
class Temporary {
public:
  explicit Temporary(const fs::path& folder) : m_folder(folder) {
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
    for (int attempt = 0; attempt < 16; ++attempt) {
      const fs::path name = temporaryName(folder);
      m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (m_fd >= 0) {
        nameAs(name);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  ~Temporary() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_name.empty()) ::unlink(m_name.c_str());
    NamedTemporaries::remove(m_slot);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int fd() const { return m_fd; }
  const fs::path& name() const { return m_name; }

  // Gives the file a name in its folder, if it has none yet. 0 or the error code.
  int link() {
    if (!m_name.empty()) return 0;
    const std::string descriptor = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
      const fs::path name = temporaryName(m_folder);
      if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        nameAs(name);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  // Puts the file at `file`; it no longer needs removing. 0 or the error code.
  int renameTo(const fs::path& file) {
    if (const int code = link(); code != 0) return code;
    if (::rename(m_name.c_str(), file.c_str()) != 0) return errno;
    forget();
    return 0;
  }

  // The file is kept where it is, under its name.
  void keep() { forget(); }

  // A signal no longer removes the file (it is the only whole copy while the old file is
  // rewritten); the owner still removes it once it is not needed.
  void keepOnSignals() {
    NamedTemporaries::remove(m_slot);
    m_slot = -1;
  }

private:
  void nameAs(const fs::path& name) {
    m_name = name;
    m_slot = NamedTemporaries::add(name);
  }
  void forget() {
    NamedTemporaries::remove(m_slot);
    m_slot = -1;
    m_name.clear();
  }

  fs::path m_folder;
  fs::path m_name;
  int m_fd = -1;
  int m_slot = -1;
};

// What the replaced file had, for the new one to keep.
struct OldFile {
  bool exists = false;
  struct stat status {};
};

// Whether the user may not write `status`'s file: no permission for them, or, for the super-user
// whom permissions do not stop, no write bit at all.
bool isReadOnly(const fs::path& file, const struct stat& status) {
  return ::access(file.c_str(), W_OK) != 0 || (status.st_mode & 0222) == 0;
}

// Gives the temporary the old file's permission bits (before any byte of a private file is in
// it) and owner. False when the owner could not be given: the old file is then rewritten in
// place, keeping its owner.
bool takeOwnerAndMode(int fd, const OldFile& old, int& code) {
  code = 0;
  if (!old.exists) return true;
  if (::fchmod(fd, old.status.st_mode & 07777) != 0) {
    code = errno;
    return true;
  }
  struct stat made {};
  if (::fstat(fd, &made) != 0) {
    code = errno;
    return true;
  }
  if (made.st_uid == old.status.st_uid && made.st_gid == old.status.st_gid) return true;
  if (::fchown(fd, old.status.st_uid, old.status.st_gid) != 0) return false;
  // Changing the owner clears the set-id bits.
  if (::fchmod(fd, old.status.st_mode & 07777) != 0) code = errno;
  return true;
}

// Rewrites `file` with `bytes` from its first byte, then cuts it to their length and syncs it.
int rewriteInPlace(const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int code = writeAll(fd, bytes);
  if (code == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) code = errno;
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  return closeWith(fd, code);
}

bool replaceRegularFile(const fs::path& target, const fs::path& file, std::string_view bytes,
                        const OldFile& old, std::string* error) {
  Temporary temporary(folderOf(file));
  if (temporary.fd() < 0) return failWithCode(error, target, errno);
  int code = 0;
  const bool ownerKept = takeOwnerAndMode(temporary.fd(), old, code);
  if (code == 0) code = writeAll(temporary.fd(), bytes);
  if (code == 0 && ::fsync(temporary.fd()) != 0) code = errno;
  if (code != 0) return failWithCode(error, target, code);

  const bool inPlace = old.exists && (old.status.st_nlink > 1 || !ownerKept);
  if (!inPlace) {
    code = temporary.renameTo(file);
    // The rename is not synced: after a crash the folder holds the old file or the whole new
    // one, which is all that replacing it atomically promises.
    return code == 0 || failWithCode(error, target, code);
  }
  // The complete new content is on disk under a name before the old file's bytes change.
  if (code = temporary.link(); code != 0) return failWithCode(error, target, code);
  temporary.keepOnSignals();
  code = rewriteInPlace(file, bytes);
  if (code == 0) return true;
  temporary.keep();
  return fail(error, target,
              std::string(std::strerror(code)) + "; the new content is in " +
                  temporary.name().string());
}

} // namespace

std::string cannotWrite(const fs::path& target, std::string_view reason) {
  return "cannot write " + target.string() + ": " + std::string(reason);
}

bool isReadOnlyButReplaceable(const fs::path& target) {
  fs::path file = target;
  bool throughProc = false;
  struct stat status {};
  if (!followLinks(file, throughProc) || throughProc || ::stat(file.c_str(), &status) != 0 ||
      !S_ISREG(status.st_mode))
    return false;
  return isReadOnly(file, status) && ::access(folderOf(file).c_str(), W_OK | X_OK) == 0;
}

bool writeFileAtomically(const fs::path& target, std::string_view bytes, std::string* error,
                         MissingFolder missingFolder, ReadOnlyTarget readOnly) {
  fs::path file = target;
  bool throughProc = false;
  if (!followLinks(file, throughProc)) return failWithCode(error, target, errno);
  OldFile old;
  old.exists = ::stat(file.c_str(), &old.status) == 0;
  if (old.exists && S_ISDIR(old.status.st_mode))
    return fail(error, target, "it is a folder: give the name of a file");
  // A descriptor's name (a redirected standard output) is appended to, as the shell opened it.
  if (old.exists && throughProc) return writeDirectly(target, file, bytes, O_APPEND, error);
  if (old.exists && !S_ISREG(old.status.st_mode))
    return writeDirectly(target, file, bytes, 0, error);
  if (old.exists && readOnly == ReadOnlyTarget::Refuse && isReadOnly(file, old.status))
    return fail(error, target, "it is read-only: make it writable or give another name");

  const fs::path folder = folderOf(file);
  if (missingFolder == MissingFolder::Create) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      return fail(error, target, "cannot make the folder " + folder.string() + ": " + ec.message());
  }
  return replaceRegularFile(target, file, bytes, old, error);
}
