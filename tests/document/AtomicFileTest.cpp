/*
 * Drives writeFileAtomically against a real temporary folder and checks what a save leaves behind:
 * content, permissions, owner, links and the folder's list of names. A write error is forced with
 * a file size limit. The kill tests fork a child that saves 16 MiB, stop it with SIGKILL at random
 * moments and look at the files it leaves. The umask, signal handlers and size limits belong to
 * the whole process, so the code that changes them puts them back before going on.
 */
#include "document/AtomicFile.h"

#include "DocumentTestSupport.h"
#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The temporary stream is flushed and closed at the end of the statement, so the text is in the
// file when this returns. An existing file is truncated and rewritten in place, which keeps its
// inode and hard links.
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// stat follows symbolic links. The mask drops the file type and keeps setuid, setgid and sticky
// beside the nine rwx bits.
mode_t permissionBits(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Lists hidden names too, so a forgotten temporary file shows up. Directory order is unspecified,
// hence the sort before comparisons.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Writes larger than `bytes` fail with EFBIG while it lives, as on a full disk.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // SIGXFSZ would by default end the process; when it is ignored, the write returns EFBIG
    // instead. This has to happen before the limit is lowered.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as it was, since an unprivileged process could not raise it again.
    const rlimit limit{bytes, m_old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

private:
  rlimit m_old{};
  void (*m_oldHandler)(int);
};

} // namespace

TEST(AtomicFile, TheReplacedFileKeepsItsPermissionBits) {
  // 02750 includes the setgid bit. Under the common umask of 022 a new file would get 0644, which
  // is none of these modes.
  for (const mode_t mode : {0600, 0640, 0755, 02750}) {
    TempDir dir;
    writeText(dir / "a.stk", "old");
    fs::permissions(dir / "a.stk", static_cast<fs::perms>(mode));
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir / "a.stk", "new", &error)) << error;
    EXPECT_EQ(readFileBytes(dir / "a.stk"), "new");
    EXPECT_EQ(permissionBits(dir / "a.stk"), mode) << std::oct << mode;
  }
}

TEST(AtomicFile, ANewFileTakesTheUmasksPermissions) {
  TempDir dir;
  // A new file commonly asks for 0666, and 0666 & ~027 is 0640. The mask is process-wide, so it is
  // restored before the ASSERT, which may leave the test.
  const mode_t old = ::umask(027);
  std::string error;
  const bool written = writeFileAtomically(dir / "new.wav", "RIFF", &error);
  ::umask(old);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(permissionBits(dir / "new.wav"), 0640u);
}

TEST(AtomicFile, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  TempDir dir;
  fs::create_directory(dir / "store");
  writeText(dir / "store" / "real.stk", "old");
  fs::permissions(dir / "store" / "real.stk", fs::perms(0600));
  fs::create_symlink("store/real.stk", dir / "relative.stk");
  fs::create_symlink(dir / "relative.stk", dir / "absolute.stk"); // a chain of two links
  // The target does not exist yet: the save has to create store/later.stk and leave the link in
  // place.
  fs::create_symlink("store/later.stk", dir / "dangling.stk");

  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "absolute.stk", "new", &error)) << error;
  ASSERT_TRUE(writeFileAtomically(dir / "dangling.stk", "made", &error)) << error;

  EXPECT_EQ(fs::read_symlink(dir / "relative.stk"), "store/real.stk");
  EXPECT_EQ(fs::read_symlink(dir / "absolute.stk"), dir / "relative.stk");
  EXPECT_EQ(fs::read_symlink(dir / "dangling.stk"), "store/later.stk");
  EXPECT_EQ(readFileBytes(dir / "store" / "real.stk"), "new");
  EXPECT_EQ(permissionBits(dir / "store" / "real.stk"), 0600u);
  EXPECT_EQ(readFileBytes(dir / "store" / "later.stk"), "made");
  // The temporary files were made beside the files they replaced, and none is left.
  EXPECT_EQ(entries(dir.path()),
            (std::vector<std::string>{"absolute.stk", "dangling.stk", "relative.stk", "store"}));
  EXPECT_EQ(entries(dir / "store"), (std::vector<std::string>{"later.stk", "real.stk"}));
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  writeText(dir / "a.stk", "old contents");
  std::string error;
  bool written = true;
  {
    // The limit of 100 bytes lies below the 1000 to be written. The inner scope lifts it before
    // the checks, whose own output could otherwise run into it.
    const FileSizeLimit limit(100);
    written = writeFileAtomically(dir / "a.stk", std::string(1000, 'x'), &error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "cannot write " + (dir / "a.stk").string() + ": " + std::strerror(EFBIG));
  EXPECT_EQ(readFileBytes(dir / "a.stk"), "old contents");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.stk"});
}

TEST(AtomicFile, FailuresNameTheTargetAndTheReason) {
  TempDir dir;
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  writeText(dir / "plain", "x");
  struct Case {
    fs::path target;
    MissingFolder missingFolder;
    int code;
  };
  const Case cases[] = {
      {dir / "loop-a", MissingFolder::Fail, ELOOP},
      {dir / "no" / "such" / "a.stk", MissingFolder::Fail, ENOENT},
      {dir / "plain" / "a.cfg", MissingFolder::Fail, ENOTDIR},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(writeFileAtomically(c.target, "x", &error, c.missingFolder));
    EXPECT_EQ(error, "cannot write " + c.target.string() + ": " + std::strerror(c.code));
  }
  std::string error;
  EXPECT_FALSE(writeFileAtomically(dir / "plain" / "a.cfg", "x", &error, MissingFolder::Create));
  // rfind with position 0 tests for a prefix; the reason after the last colon is left open.
  EXPECT_EQ(error.rfind("cannot write " + (dir / "plain" / "a.cfg").string() +
                            ": cannot make the folder " + (dir / "plain").string() + ": ",
                        0),
            0u)
      << error;
  EXPECT_TRUE(
      writeFileAtomically(dir / "made" / "here" / "a.cfg", "x", &error, MissingFolder::Create))
      << error;
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"loop-a", "loop-b", "made", "plain"}));
}

TEST(AtomicFile, AReadOnlyFileIsRefusedUnlessTheUserSaysToOverwriteIt) {
  TempDir dir;
  writeText(dir / "a.stk", "old");
  fs::permissions(dir / "a.stk", fs::perms(0444));
  EXPECT_TRUE(isReadOnlyButReplaceable(dir / "a.stk"));
  std::string error;
  EXPECT_FALSE(writeFileAtomically(dir / "a.stk", "new", &error));
  EXPECT_EQ(error, "cannot write " + (dir / "a.stk").string() +
                       ": it is read-only: make it writable or give another name");
  EXPECT_EQ(readFileBytes(dir / "a.stk"), "old");

  ASSERT_TRUE(writeFileAtomically(dir / "a.stk", "new", &error, MissingFolder::Fail,
                                  ReadOnlyTarget::Overwrite))
      << error;
  EXPECT_EQ(readFileBytes(dir / "a.stk"), "new");
  EXPECT_EQ(permissionBits(dir / "a.stk"), 0444u);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.stk"});
}

TEST(AtomicFile, AFolderIsRefusedAndAPipeIsWrittenInto) {
  TempDir dir;
  fs::create_directory(dir / "folder.stk");
  std::string error;
  EXPECT_FALSE(writeFileAtomically(dir / "folder.stk", "x", &error));
  EXPECT_EQ(error, "cannot write " + (dir / "folder.stk").string() +
                       ": it is a folder: give the name of a file");

  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // The reader is a process of its own: a thread would leave this one with a memory arena of
  // its own that later tests' address-space limits would count.
  const pid_t reader = ::fork();
  // The child blocks on opening the pipe until the save opens it for writing. It leaves by _exit,
  // so the destructors inherited from the parent, TempDir's among them, do not run in the child.
  if (reader == 0) {
    std::ofstream(dir / "received", std::ios::binary) << readFileBytes(dir / "pipe");
    ::_exit(0);
  }
  const bool written = writeFileAtomically(dir / "pipe", "streamed", &error);
  ::waitpid(reader, nullptr, 0);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(readFileBytes(dir / "received"), "streamed");
  fs::remove(dir / "received");
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"folder.stk", "pipe"}));
}

TEST(AtomicFile, EveryHardLinkSeesTheNewContent) {
  TempDir dir;
  writeText(dir / "a.stk", "old contents");
  fs::create_hard_link(dir / "a.stk", dir / "b.stk");
  std::string error;
  // Renaming a new file over a.stk would leave b.stk with the old inode and content, so the shared
  // file itself must be rewritten. "new" is shorter than "old contents", which also shows that the
  // old tail is cut off.
  ASSERT_TRUE(writeFileAtomically(dir / "a.stk", "new", &error)) << error;
  EXPECT_EQ(readFileBytes(dir / "a.stk"), "new");
  EXPECT_EQ(readFileBytes(dir / "b.stk"), "new");
  EXPECT_EQ(fs::hard_link_count(dir / "a.stk"), 2u);
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.stk", "b.stk"}));
}

TEST(AtomicFile, TheReplacedFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the super-user can give a file to another user";
  TempDir dir;
  writeText(dir / "a.stk", "old");
  ASSERT_EQ(::chown((dir / "a.stk").c_str(), 4321, 4322), 0);
  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "a.stk", "new", &error)) << error;
  struct stat status {};
  ASSERT_EQ(::stat((dir / "a.stk").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
  EXPECT_EQ(readFileBytes(dir / "a.stk"), "new");
}

TEST(AtomicFile, TheLongestFileNameCanBeReplaced) {
  TempDir dir;
  // 255 bytes is the usual longest name on Linux file systems; a temporary name made by adding to
  // such a name would be refused as too long.
  for (const std::size_t length : {242u, 255u}) {
    const fs::path target = dir / std::string(length, 'n');
    writeText(target, "old");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "new", &error)) << error;
    EXPECT_EQ(readFileBytes(target), "new");
  }
  EXPECT_EQ(entries(dir.path()).size(), 2u);
}

namespace {

// The size of the saves the kill tests interrupt: large enough that the kills fall in the
// writing, not in the instant the finished file is put in place.
constexpr std::size_t kKilledSaveBytes = std::size_t{16} << 20;

// Under ThreadSanitizer a forked child writes that much in minutes, and the kills test the file
// system, not threads: the other lanes run them.
#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

// Kills a save of `after` over `before` at `dir`/a.stk with SIGKILL at 20 random moments of the
// time one save takes, and hands each aftermath to `check` (the kill's number).
void killSavesAtRandomMoments(const fs::path& dir, const std::string& before,
                              const std::string& after, const std::function<void()>& prepare,
                              const std::function<void(int)>& check) {
  // Runs in the child alone: _exit ends it with the save's result, so it never returns into the
  // loop or the test framework.
  const auto save = [&] {
    std::string error;
    ::_exit(writeFileAtomically(dir / "a.stk", after, &error) ? 0 : 1);
  };
  // How long one save takes here, so that the kills fall across all of it.
  writeText(dir / "a.stk", before);
  // Preparing before the clock starts matters: with a hard link in place, the timed save takes the
  // same route as the killed ones.
  prepare();
  const auto start = std::chrono::steady_clock::now();
  const pid_t timed = ::fork();
  if (timed == 0) save();
  int status = 0;
  ::waitpid(timed, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);

  std::mt19937 random(25);
  std::uniform_int_distribution<long> moment(0, took.count());
  for (int kill = 0; kill < 20; ++kill) {
    // Rewrites the old content in place. prepare is not called again, so check has to restore
    // whatever else the next round needs.
    writeText(dir / "a.stk", before);
    const pid_t child = ::fork();
    if (child == 0) save();
    // A child that has already finished stays a zombie until waitpid, so the kill cannot reach
    // another process with its number.
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    check(kill);
  }
}

} // namespace

TEST(AtomicFile, ASaveKilledAtAnyMomentLeavesOneWholeFileAndNothingBesideIt) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << "forked saves take minutes under ThreadSanitizer";
  TempDir dir;
  const std::string before(kKilledSaveBytes, 'o');
  const std::string after(kKilledSaveBytes, 'n');
  killSavesAtRandomMoments(
      dir.path(), before, after, [] {},
      [&](int kill) {
        // The two contents differ in every byte, so a mixture or a shortened file equals neither.
        // SIGKILL leaves the save no chance to tidy up, so a named temporary would be found here.
        const std::string now = readFileBytes(dir / "a.stk");
        EXPECT_TRUE(now == before || now == after)
            << "kill " << kill << ": " << now.size() << " bytes";
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.stk"}) << "kill " << kill;
      });
}

TEST(AtomicFile, AHardLinkedSaveKilledWhileRewrittenKeepsTheNewContentBesideIt) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << "forked saves take minutes under ThreadSanitizer";
  TempDir dir;
  const std::string before(kKilledSaveBytes, 'o');
  const std::string after(kKilledSaveBytes, 'n');
  const auto link = [&] {
    fs::remove(dir / "b.stk");
    fs::create_hard_link(dir / "a.stk", dir / "b.stk");
  };
  killSavesAtRandomMoments(dir.path(), before, after, link, [&](int kill) {
    const std::string now = readFileBytes(dir / "a.stk");
    std::vector<std::string> names = entries(dir.path());
    EXPECT_EQ(readFileBytes(dir / "b.stk"), now) << "kill " << kill << ": the links part";
    // The third name is expected to sort before a.stk, as names.front() is taken for it. In this
    // case a.stk may be half written, so its content is not checked.
    if (names.size() == 3) {
      // Killed while the old file was rewritten: the whole new content waits beside it.
      EXPECT_EQ(readFileBytes(dir / names.front()), after) << "kill " << kill;
      fs::remove(dir / names.front());
    } else {
      EXPECT_TRUE(now == before || now == after) << "kill " << kill << ": " << now.size();
      EXPECT_EQ(names, (std::vector<std::string>{"a.stk", "b.stk"})) << "kill " << kill;
    }
    link();
  });
}
