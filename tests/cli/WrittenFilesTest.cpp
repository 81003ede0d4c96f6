/*
 * Checks what commands leave on disk when they write or refuse to write. Each WriteCase builds its
 * inputs in a fresh folder, and one parameterized test runs the command and compares exit code,
 * message, folder listing and the bytes of chosen files. Separate tests cover a table's exact
 * saved bytes, standard output and a named pipe. Helpers build damaged or oversized inputs from
 * the built-in table and small fixtures.
 */
#include "CliRun.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kDataDir = VELTRANO_TEST_DATA_DIR;

// The built-in table with its timing line replaced by `timing` (length, rate, interval) and
// `extraFrameLines` frame lines of f0 1000 added after its own.
std::string builtInTable(const std::string& timing = "", int extraFrameLines = 0) {
  std::string text = fileBytes(kDataDir / "builtin-v50.stk");
  // Replaces the text before the first CR LF and keeps that line end, so `timing` is given without
  // one.
  if (!timing.empty()) text.replace(0, text.find("\r\n"), timing);
  // Searching from size - 3 passes over the line end that closes the text and finds the one before
  // the last line. In "a\r\nb\r\n", six bytes, it finds position 1, and the text from 3 on,
  // "b\r\n", is appended. This relies on the text ending in CR LF.
  for (int i = 0; i < extraFrameLines; ++i)
    text += text.substr(text.rfind("\r\n", text.size() - 3) + 2);
  return text;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps CR LF as given, and the stream closes at the end of the statement, so a
  // command run next sees the whole file.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in `dir` (a folder's as NAME/), sorted.
std::vector<std::string> entries(const fs::path& dir) {
  // A link to a folder gets no slash, because is_directory follows links. Sorting is needed as a
  // folder is listed in no fixed order.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string() +
                    (entry.is_directory() && !entry.is_symlink() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

// One run of a command that writes: the files it starts from, what it exits with and says on
// standard error, and what the folder holds after it.
struct WriteCase {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Makes the inputs in the folder and returns the command's words.
  std::function<std::vector<std::string>(const fs::path& dir)> make;
  int code;
  std::string message; // a part of standard error; empty: nothing is said there
  // The complete listing in the form and order entries() returns: folders end in a slash, and an
  // unexpected leftover file fails the case.
  std::vector<std::string> left;
  // The files (of those made) whose bytes must be as they were.
  std::vector<std::string> unchanged;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

std::string at(const fs::path& dir, const std::string& name) {
  return (dir / name).string();
}

fs::path recordingIn(const fs::path& dir) {
  fs::copy_file(kDataDir / "front-center-11025.wav", dir / "rec.wav");
  return dir / "rec.wav";
}

fs::path tableIn(const fs::path& dir, const std::string& text = builtInTable()) {
  writeFile(dir / "a.stk", text);
  return dir / "a.stk";
}

const std::string kOverInput = "writing it would replace the input, give another output name";

// The lambdas capture nothing and make their files when the test runs, so building this array
// touches no disk.
const WriteCase kWriteCases[] = {
    {"TraceOverItsRecording",
     [](const fs::path& dir) {
       recordingIn(dir);
       return std::vector<std::string>{"trace", at(dir, "rec.wav"), at(dir, "rec.wav")};
     },
     2,
     kOverInput,
     {"rec.wav"},
     {"rec.wav"}},
    {"TraceOverItsRecordingSpelledThroughDotAndDotDot",
     [](const fs::path& dir) {
       recordingIn(dir);
       // The folder must exist, or "sub/.." could not be resolved to the recording's folder.
       fs::create_directory(dir / "sub");
       return std::vector<std::string>{"trace", at(dir, "./rec.wav"), at(dir, "sub/../rec.wav")};
     },
     2,
     kOverInput,
     {"rec.wav", "sub/"},
     {"rec.wav"}},
    {"TraceIntoTheFolderOfAnInputOfItsName",
     [](const fs::path& dir) {
       recordingIn(dir);
       tableIn(dir);
       // In --out-dir the output takes the input's name with .stk, so an input already called
       // rec.stk in that folder is its own output.
       fs::rename(dir / "a.stk", dir / "rec.stk");
       return std::vector<std::string>{"trace", at(dir, "rec.stk"), "--out-dir", dir.string()};
     },
     2,
     kOverInput,
     {"rec.stk", "rec.wav"},
     {"rec.stk"}},
    {"TraceIntoAFile",
     [](const fs::path& dir) {
       recordingIn(dir);
       return std::vector<std::string>{"trace", at(dir, "rec.wav"), "--out-dir",
                                       at(dir, "rec.wav")};
     },
     1,
     "rec.wav: is not a folder",
     {"rec.wav"},
     {"rec.wav"}},
    {"ConvertOverASymbolicLinkToItsInput",
     [](const fs::path& dir) {
       tableIn(dir);
       // The target is relative and is resolved from the link's own folder, so it reaches the
       // table beside it.
       fs::create_symlink("a.stk", dir / "link.stk");
       return std::vector<std::string>{"convert", at(dir, "a.stk"), at(dir, "link.stk")};
     },
     2,
     kOverInput,
     {"a.stk", "link.stk"},
     {"a.stk"}},
    {"SynthOverAHardLinkOfItsInput",
     [](const fs::path& dir) {
       tableIn(dir);
       // A hard link is a second name for the same file with no target to follow, so comparing
       // resolved paths would not reveal it; the files themselves have to be compared.
       fs::create_hard_link(dir / "a.stk", dir / "a.wav");
       return std::vector<std::string>{"synth", at(dir, "a.stk"), at(dir, "a.wav")};
     },
     2,
     kOverInput,
     {"a.stk", "a.wav"},
     {"a.stk"}},
    {"SpectrogramOverItsRecording",
     [](const fs::path& dir) {
       recordingIn(dir);
       // The link gives the recording a second name that ends in .png, as a picture's would.
       fs::create_symlink("rec.wav", dir / "rec.png");
       return std::vector<std::string>{"spectrogram", at(dir, "rec.wav"), at(dir, "rec.png")};
     },
     2,
     kOverInput,
     {"rec.png", "rec.wav"},
     {"rec.wav"}},
    {"ConvertOverAReadOnlyFile",
     [](const fs::path& dir) {
       tableIn(dir);
       writeFile(dir / "out.stk", "kept");
       fs::permissions(dir / "out.stk", fs::perms(0444));
       return std::vector<std::string>{"convert", at(dir, "a.stk"), at(dir, "out.stk")};
     },
     1,
     "out.stk: it is read-only: make it writable or give another name",
     {"a.stk", "out.stk"},
     {"out.stk"}},
    {"ConvertIntoAFolder",
     [](const fs::path& dir) {
       tableIn(dir);
       // The slash expected in the listing shows that the folder is still a folder afterwards.
       fs::create_directory(dir / "out.stk");
       return std::vector<std::string>{"convert", at(dir, "a.stk"), at(dir, "out.stk")};
     },
     1,
     "out.stk: it is a folder: give the name of a file",
     {"a.stk", "out.stk/"},
     {"a.stk"}},
    {"ConvertATableAfterAByteOrderMark",
     [](const fs::path& dir) {
       tableIn(dir, "\xEF\xBB\xBF" + builtInTable());
       return std::vector<std::string>{"convert", at(dir, "a.stk"), at(dir, "out.stk")};
     },
     0,
     "",
     {"a.stk", "out.stk"},
     {"a.stk"}},
    {"ConvertATableOfMoreFrameLinesThanItAnnounces",
     [](const fs::path& dir) {
       // The 20 announced frames are followed by three more lines: the run still succeeds, but the
       // loss is told on standard error.
       tableIn(dir, builtInTable("", 3));
       return std::vector<std::string>{"convert", at(dir, "a.stk"), at(dir, "out.stk")};
     },
     0,
     "warning: the file holds 3 frame lines beyond the 20 frames its first line announces: they "
     "were not read, and saving the table leaves them out",
     {"a.stk", "out.stk"},
     {"a.stk"}},
    {"ConvertATableWithLineFeedsAlone",
     [](const fs::path& dir) {
       std::string text = builtInTable();
       // Removes each CR, leaving LF as the sole line end; the refusal must come without an
       // out.stk being made.
       std::erase(text, '\r');
       tableIn(dir, text);
       return std::vector<std::string>{"convert", at(dir, "a.stk"), at(dir, "out.stk")};
     },
     1,
     "its lines end in LF alone: lines must end in CR LF",
     {"a.stk"},
     {"a.stk"}},
    {"SynthATableLongerThanAWavFileHolds",
     [](const fs::path& dir) {
       // 524288000 ms at 11025 Hz are 5780275200 samples. Kept in 32 bits that count would wrap to
       // 1485307904, which is below the limit and would wrongly pass.
       tableIn(dir, builtInTable("524288000\t11025\t2000\t"));
       return std::vector<std::string>{"synth", at(dir, "a.stk"), at(dir, "a.wav")};
     },
     1,
     "The table lasts 524288.0 s, 5780275200 samples at 11025 Hz, more than the 2147483627 "
     "samples a WAV file holds: shorten the table or synthesize it in parts.",
     {"a.stk"},
     {"a.stk"}},
    {"ConvertARecordingTooLongForATableFromItsHeaderAlone",
     [](const fs::path& dir) {
       // The header of the fixture with a data chunk of 2 GiB less a few bytes, held by a file
       // with holes: reading it would take seconds and gigabytes.
       std::string bytes = fileBytes(kDataDir / "mono16_short.wav").substr(0, 44);
       const std::uint32_t data = (std::uint32_t{2} << 30) - 48;
       // Writes the size, 0x7FFFFFD0, lowest byte first as D0 FF FF 7F into the last four bytes of
       // the 44-byte header.
       for (int i = 0; i < 4; ++i)
         bytes[40 + i] = static_cast<char>((data >> (8 * i)) & 0xFF);
       writeFile(dir / "long.wav", bytes);
       // Growing the file fills it with zeros that a file system with holes need not store. The
       // case lists no unchanged files, since comparing would read all of it twice.
       fs::resize_file(dir / "long.wav", 44 + data);
       return std::vector<std::string>{"convert", at(dir, "long.wav"), at(dir, "long.stk")};
     },
     1,
     "cannot be opened: The recording is too long for a parameter table of 10 ms frames: open a "
     "shorter recording.",
     {"long.wav"},
     {}},
};

class WrittenFiles : public testing::TestWithParam<WriteCase> {};

} // namespace

TEST_P(WrittenFiles, AreWrittenOrRefusedWithTheirReasonLeavingTheInputsAsTheyWere) {
  const WriteCase& c = GetParam();
  TempDir dir;
  // The inputs must exist before their bytes are remembered below, and both steps must come before
  // the run.
  std::vector<std::string> args = c.make(dir.path());
  args.push_back("--no-config");
  std::map<std::string, std::string> before;
  for (const std::string& name : c.unchanged)
    before[name] = fileBytes(dir / name);

  const CliRun run = runProgram(args);
  EXPECT_EQ(run.code, c.code) << run.err;
  // An empty message needs its own branch: searching for an empty string succeeds in any text, so
  // a stray warning would go unnoticed.
  if (c.message.empty())
    EXPECT_EQ(run.err, "");
  else
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  // Comparing the whole listing also catches temporary files left behind by a write that failed.
  EXPECT_EQ(entries(dir.path()), c.left);
  for (const auto& [name, bytes] : before)
    EXPECT_EQ(fileBytes(dir / name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(MadeByTheTest, WrittenFiles, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrittenFiles, ATableReadAfterAByteOrderMarkIsSavedWhole) {
  TempDir dir;
  writeFile(dir / "a.stk", "\xEF\xBB\xBF" + builtInTable());
  ASSERT_EQ(
      cli({"convert", "--no-config", at(dir.path(), "a.stk"), at(dir.path(), "out.stk")}).code, 0);
  // The three bytes of the mark are dropped and the rest comes back byte for byte.
  EXPECT_EQ(fileBytes(dir / "out.stk"), builtInTable());
}

TEST(WrittenFiles, ADashIsStandardOutputAndAPipeIsWrittenInto) {
  TempDir dir;
  const std::string table = (kDataDir / "builtin-v50.stk").string();
  const CliRun converted = runProgram({"convert", "--no-config", table, "-"});
  EXPECT_EQ(converted.code, 0) << converted.err;
  EXPECT_EQ(converted.out, builtInTable());

  const CliRun synthesized = runProgram({"synth", "--no-config", "--new", "-"});
  EXPECT_EQ(synthesized.code, 0) << synthesized.err;
  EXPECT_EQ(synthesized.err, "");
  // Guards the substr and size checks that follow against an empty or header-only output.
  ASSERT_GT(synthesized.out.size(), 48u);
  EXPECT_EQ(synthesized.out.substr(0, 4), "RIFF");
  EXPECT_EQ(synthesized.out.size(), 48 + 2 * 2205u) << "the summary stays out of the recording";

  const CliRun picture =
      runProgram({"spectrogram", "--no-config", (kDataDir / "front-center-11025.wav").string(), "-",
                  "--columns", "32", "--rows", "16"});
  EXPECT_EQ(picture.code, 0) << picture.err;
  // These are the eight bytes that open a PNG file, so nothing may be printed ahead of the
  // picture.
  EXPECT_EQ(picture.out.substr(0, 8), "\x89PNG\r\n\x1a\n");

  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  std::string streamed;
  // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
  // own thread; reading first on this one would wait forever.
  std::thread reader([&] { streamed = fileBytes(dir / "pipe.wav"); });
  const CliRun piped = runProgram({"synth", "--no-config", table, (dir / "pipe.wav").string()});
  // The join must come before `streamed` is looked at, since the thread fills it without a lock.
  reader.join();
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(streamed.substr(0, 4), "RIFF");
  // Still a pipe, so the bytes went into it and no regular file was put in its place.
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.wav"));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"pipe.wav"});
}
