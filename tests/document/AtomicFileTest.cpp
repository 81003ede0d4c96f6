/*
 * Checks what writeFileAtomically() leaves on disk after success and after failure: contents,
 * permission bits, symbolic links, stray files and the error text. Small helpers prepare files and
 * read back modes and folder listings, while FileSizeLimit provokes a genuine write error. The
 * umask and the size limit belong to the whole process, so the tests put them back before they
 * assert anything about the result.
 */
#include "document/AtomicFile.h"

#include "DocumentTestSupport.h"
#include "TempDir.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// stat() follows links, so this gives the mode of the file behind one. The mask drops the file
// type but keeps the set-id and sticky bits, which the 02750 case needs. If stat() fails, the
// zeroed status yields 0.
mode_t permissionBits(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted for comparison. Subfolders are
  // listed but not entered.
  std::sort(names.begin(), names.end());
  return names;
}

// Writes larger than `bytes` fail with EFBIG while it lives, as on a full disk.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return with EFBIG instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. Keeping the hard limit lets the destructor raise it again
    // without privileges.
    const rlimit limit{bytes, m_old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    // Restored after the limit, so that no write can meet the low limit with the deadly default
    // handler in place.
    std::signal(SIGXFSZ, m_oldHandler);
  }

private:
  rlimit m_old{};
  void (*m_oldHandler)(int);
};

} // namespace

TEST(AtomicFile, TheReplacedFileKeepsItsPermissionBits) {
  // 0444 shows that a read-only file can be replaced too, and 02750 that the set-group-id bit
  // survives.
  for (const mode_t mode : {0600, 0640, 0755, 0444, 02750}) {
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
  // With this mask a file asked for as 0666 ends up as 0666 & ~027 = 0640.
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
  // A relative link is resolved from the folder that holds it, not from the working directory.
  fs::create_symlink("store/real.stk", dir / "relative.stk");
  fs::create_symlink(dir / "relative.stk", dir / "absolute.stk"); // a chain of two links
  // Its target does not exist yet; writing through the link has to create it in "store".
  fs::create_symlink("store/later.stk", dir / "dangling.stk");

  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "absolute.stk", "new", &error)) << error;
  ASSERT_TRUE(writeFileAtomically(dir / "dangling.stk", "made", &error)) << error;

  // read_symlink() throws if the path is no longer a link, so these lines also catch a link
  // replaced by a plain file.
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
    // The inner block ends the limit before the checks, whose own output might otherwise run into
    // it.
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
  // The two links point at each other, so resolving either one never reaches a file.
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  writeText(dir / "plain", "x");
  struct Case {
    fs::path target;
    MissingFolder missingFolder;
    int code;
  };
  // The first target is a cycle of links, the second lies in folders that do not exist, and the
  // third treats the plain file "plain" as a folder.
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
  // rfind() with position 0 tries only the start of the text, so this is a prefix test; the
  // system's reason after it is left open.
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
