/*
 * Feeds damaged, oversized or odd inputs to the program and checks that it ends with the right
 * exit code and message. Small builders write WAV and parameter files byte by byte, and a table
 * pairs each such input with a command and the expected outcome. One parameterized test makes the
 * input in a temporary folder, runs the program under limits of memory and time, and compares the
 * error text as a whole. Further tests alter a configuration image in memory and run the analyses
 * with it, which gets values into the program that the --set option would refuse.
 */
#include "CliRun.h"
#include "TempDir.h"
#include "document/ConfigurationImage.h"
#include "document/MyDocument.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kRecording = std::string(VELTRANO_TEST_DATA_DIR) + "/front-center-11025.wav";

// Low byte first, as WAV files store numbers; bits above the sixteenth are dropped. 11025, or
// 0x2B11, is written as 0x11 0x2B.
void put16(std::string& bytes, std::uint32_t v) {
  bytes += static_cast<char>(v & 0xFF);
  bytes += static_cast<char>((v >> 8) & 0xFF);
}

// The low half goes first, so the four bytes come out in little-endian order.
void put32(std::string& bytes, std::uint32_t v) {
  put16(bytes, v & 0xFFFF);
  put16(bytes, v >> 16);
}

// A mono WAV file with a 16-byte format chunk whose data chunk announces `announced` bytes and
// holds `held` (zero) bytes.
std::string wave(std::uint32_t rate, std::uint16_t tag = 1, std::uint16_t bits = 16,
                 std::uint32_t announced = 20, std::uint32_t held = 20) {
  std::string bytes = "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk
  // and 8 for the data chunk's header make 36. It follows the announced length, not the held one,
  // so both sizes in the header tell the same story.
  put32(bytes, 36 + announced);
  bytes += "WAVEfmt ";
  put32(bytes, 16);
  put16(bytes, tag);
  put16(bytes, 1);
  put32(bytes, rate);
  // Bits are rounded up to whole bytes, so 4 bits count as 1 byte and 16 as 2. The product wraps
  // at 32 bits for the highest rate: 4294967295 times 2 is stored as 4294967294.
  put32(bytes, rate * ((bits + 7u) / 8u));
  // A depth of 0 bits would give a block size of 0, and 1 is written instead.
  put16(bytes, (bits + 7u) / 8u == 0 ? 1 : (bits + 7u) / 8u);
  put16(bytes, bits);
  bytes += "data";
  put32(bytes, announced);
  // The length given here is free of the announced one. With held = 0 a caller can append samples
  // of its own.
  return bytes + std::string(held, '\0');
}

// A parameter file that shows f0 alone: a header of a few hundred bytes, then one value per
// frame line.
std::string parameterText(const std::string& length, const std::string& interval,
                          const std::vector<std::string>& frameValues) {
  std::string text = length + "\t11025\t" + interval + "\t\r\n1\t0\t0\t0\t0\t0\t0\t0\t0\t50\t\r\n";
  for (int i = 0; i < 30; ++i)
    text += "255\t";
  // Ends the line of 30 values and starts the flags with a 1, the one that shows f0.
  text += "\r\n1\t";
  for (int i = 1; i < 48; ++i)
    text += std::string("0\t") + (i % 10 == 9 || i == 47 ? "\r\n" : "");
  text += "f0\t\r\n";
  for (const std::string& value : frameValues)
    text += value + "\t\r\n";
  // The number of frame lines is independent of length and interval, so a file can announce more
  // frames than it holds.
  return text;
}

// One input, the command that reads it and the outcome. An exit code of 1 means refused, 0 means
// opened with a warning.
struct HostileFile {
  const char* name;
  const char* command;
  // Makes the input in `dir` and returns its path.
  std::function<fs::path(const fs::path& dir)> make;
  int code;
  std::string message; // after "veltrano-cli COMMAND: PATH: "
};

// Lets GoogleTest print a case by its name; it has to stay in the namespace of HostileFile to be
// found.
void PrintTo(const HostileFile& c, std::ostream* os) {
  *os << c.name;
}

// Returns the maker instead of writing at once, because the temporary folder does not exist until
// the test runs. The lambda captures by value, since the arguments are gone by the time it is
// called.
std::function<fs::path(const fs::path&)> file(const std::string& name, std::string bytes) {
  return [=](const fs::path& dir) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
}

// Counts in the messages follow from the builders' arguments. RecordingCutShort announces 2000
// bytes, which is 1000 samples of 2 bytes, and holds 20 bytes, so 990 samples are missing.
// FramesMissing announces 50 ms at 10 ms, which is 5 frames, and holds 2 lines.
// RecordingWithoutData keeps the first 36 bytes, which ends the file just before its data chunk.
// The samples in SamplesThatAreNoNumbers need explicit lengths because they contain zero bytes.
const HostileFile kHostileFiles[] = {
    {"FourGigahertzRecording", "formants", file("fast.wav", wave(4294967295u)), 1,
     "cannot be opened: its sample rate of 4294967295 Hz is above the 768000 Hz a recording may "
     "have"},
    {"HundredMegahertzRecording", "spectrogram", file("fast.wav", wave(100000000)), 1,
     "cannot be opened: its sample rate of 100000000 Hz is above the 768000 Hz a recording may "
     "have"},
    {"SilentRate", "pitch", file("still.wav", wave(0)), 1,
     "cannot be opened: its sample rate of 0 Hz is below the 1000 Hz a recording may have"},
    {"Adpcm", "info", file("adpcm.wav", wave(8000, 2, 4)), 1,
     "cannot be opened: format 2 (ADPCM) is not supported: only PCM, floating-point and mu-law "
     "recordings open"},
    {"OneBitPcm", "info", file("one.wav", wave(8000, 1, 1)), 1,
     "cannot be opened: 1-bit PCM is not supported"},
    {"HalfFloat", "info", file("half.wav", wave(8000, 3, 16)), 1,
     "cannot be opened: 16-bit floating point is not supported"},
    {"RecordingWithoutData", "info", file("bare.wav", wave(8000).substr(0, 36)), 1,
     "cannot be opened: it has no data chunk"},
    {"RecordingCutShort", "info", file("cut.wav", wave(8000, 1, 16, 2000, 20)), 0,
     "warning: the recording announces 1000 samples but holds 10: the last 990 are missing"},
    {"FrameIntervalOfDays", "synth", file("slow.stk", parameterText("948889020", "474444510", {})),
     1,
     "cannot be opened: line 0, field 2 (the frame interval) is 474444510 ms, longer than the "
     "2000 ms a frame may last"},
    {"ValueBeyondSixteenBits", "convert", file("loud.stk", parameterText("10", "10", {"65636"})), 0,
     "warning: line 9, field 0 (f0): 65636 is beyond the 16-bit range of a value and was read as "
     "32767"},
    {"FramesMissing", "info", file("short.stk", parameterText("50", "10", {"1000", "1000"})), 0,
     "warning: the file announces 5 frames but holds 2 frame lines: the last 3 frames take the "
     "configured defaults"},
    {"MostFramesInAFewBytes", "info", file("long.stk", parameterText("262144", "1", {})), 0,
     "warning: the file announces 262144 frames but holds 0 frame lines: the last 262144 frames "
     "take the configured defaults"},
    {"SamplesThatAreNoNumbers", "info",
     file("nan.wav", wave(8000, 3, 32, 12, 0) + std::string("\x00\x00\xc0\x7f", 4) +
                         std::string("\x00\x00\x80\xff", 4) + std::string("\x00\x00\x00\x3f", 4)),
     0, "warning: 2 of the 3 samples are not numbers (NaN or infinite): they were read as silence"},
    {"RecordingBeyondTheMemory", "info",
     [](const fs::path& dir) {
       // 200 million zero samples at the highest rate, 260 s: a table of 26041 frames, but their
       // floats do not fit in the run's address space.
       constexpr std::uint32_t kBytes = 400000000;
       // Writes the 44-byte header alone, so the test itself never holds the 400 MB in memory.
       std::ofstream(dir / "long.wav", std::ios::binary) << wave(768000, 1, 16, kBytes, 0);
       // Growing the file fills it with zeros, which gives the header the data it announces.
       fs::resize_file(dir / "long.wav", 44 + kBytes);
       return dir / "long.wav";
     },
     1,
     "Memory Error: Unable to allocate memory for a recording of 200000000 "
     "samples"},
    {"Empty", "info", file("empty.stk", ""), 1, "cannot be opened: the file is empty"},
    {"PlainText", "info", file("notes.txt", "hello world\n"), 1,
     "cannot be opened: The file is not a WAV file or parameter file."},
    {"NotText", "info", file("noise.stk", "\xff\xfe\x80 noise"), 1,
     "cannot be opened: The file is neither WAV nor UTF-8 text."},
    {"Folder", "pitch",
     [](const fs::path& dir) {
       // The folder's name ends like a recording's, so the name cannot give it away.
       fs::create_directory(dir / "take.wav");
       return dir / "take.wav";
     },
     1, "cannot be read: it is a folder, not a file"},
    {"Pipe", "info",
     [](const fs::path& dir) {
       ::mkfifo((dir / "take.wav").c_str(), 0600);
       // Nothing ever writes to this pipe, so a program that opened it for reading would wait
       // forever.
       return dir / "take.wav";
     },
     1, "cannot be read: it is a pipe, not a regular file"},
    {"EndlessDevice", "info", [](const fs::path&) { return fs::path("/dev/zero"); }, 1,
     "cannot be read: it is a device, not a regular file"},
};

class HostileFiles : public testing::TestWithParam<HostileFile> {};

} // namespace

// The limits turn a runaway into a failed run: 1 GiB of address space, 60 s of processor time and
// 120 s on the clock. The last is needed as well because a program blocked on a pipe uses no
// processor time.
TEST_P(HostileFiles, AreRefusedOrOpenedWithAWarningInBoundedTimeAndMemory) {
  const HostileFile& c = GetParam();
  TempDir dir;
  const fs::path input = c.make(dir.path());
  std::vector<std::string> args = {c.command, "--no-config", input.string()};
  // The command is a C string, so it is wrapped to compare its text and not its address. Commands
  // that print their result get no output name.
  if (c.command == std::string("convert")) args.push_back((dir / "out.stk").string());
  if (c.command == std::string("synth")) args.push_back((dir / "out.wav").string());
  if (c.command == std::string("spectrogram")) args.push_back((dir / "out.png").string());
  const CliRun run =
      runProgram(args, {.addressSpace = rlim_t{1} << 30, .cpuSeconds = 60, .wallSeconds = 120});
  EXPECT_EQ(run.code, c.code) << run.err;
  // Equality, not a search, so a second warning or a stray line also fails the test.
  EXPECT_EQ(run.err, "veltrano-cli " + std::string(c.command) + ": " + input.string() + ": " +
                         c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(MadeByTheTest, HostileFiles, testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeping the low 16 bits would turn 65636 into 100, a believable value, and -70000 into -4464.
// The file must instead hold the nearest ends of the range, 32767 and -32768.
TEST(HostileFiles, ASaturatedValueIsWrittenBackSaturated) {
  TempDir dir;
  std::ofstream(dir / "loud.stk", std::ios::binary)
      << parameterText("20", "10", {"65636", "-70000"});
  const CliRun run =
      cli({"convert", "--no-config", (dir / "loud.stk").string(), (dir / "out.stk").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string out = fileBytes(dir / "out.stk");
  // The search starts at the column title, which ties the two values to the first two frame lines.
  EXPECT_NE(out.find("f0\t\r\n32767\t\r\n-32768\t\r\n"), std::string::npos) << out;
}

namespace {

// A configuration file of the built-in settings with `change` made to its analysis settings.
fs::path configurationWith(const fs::path& dir, void (*change)(AnalysisSettings&)) {
  // Starts from the built-in settings, so whatever a test observes comes from its own change. The
  // change is a plain function pointer, so the lambdas passed in must capture nothing.
  MyDocument doc;
  change(doc.m_analysis);
  const std::vector<std::uint8_t> image = buildConfigurationImage(doc);
  std::ofstream(dir / "c.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  return dir / "c.cfg";
}

} // namespace

// The lowest 32-bit number as the order must end in empty formant entries, without a crash or a
// message.
TEST(HostileConfigurations, AnLpcOrderBelowTwoTracksNoFormants) {
  TempDir dir;
  const fs::path config = configurationWith(
      dir.path(), [](AnalysisSettings& a) { a.m_nSpecLPCNumberofCoefficients = INT32_MIN; });
  const CliRun run =
      runProgram({"formants", "--config", config.string(), kRecording, "--columns", "40"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::istringstream rows(run.out);
  std::string row;
  // Takes the heading off so that it is not counted as a frame.
  std::getline(rows, row);
  int frames = 0;
  while (std::getline(rows, row)) {
    ++frames;
    EXPECT_TRUE(row.ends_with(",-1,-1,-1,-1,-1")) << row;
  }
  // Without this count the loop would also pass on an output with no rows.
  EXPECT_EQ(frames, 40);
}

// A low of 0 lies within the range accepted from a configuration, so it reaches the pitch
// analysis, which then gives the reason for having no track. The output keeps its heading and the
// exit code stays 0.
TEST(HostileConfigurations, PitchSettingsThatGiveNoTrackAreReported) {
  TempDir dir;
  const fs::path config =
      configurationWith(dir.path(), [](AnalysisSettings& a) { a.m_dCalculationLow = 0; });
  const CliRun run = runProgram({"pitch", "--config", config.string(), kRecording});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "time_ms,f0_hz\n");
  EXPECT_EQ(run.err,
            "veltrano-cli pitch: no pitch track: the calculation low of 0 Hz is not above 0 Hz\n");
}

// Unlike the low of 0 above, these three values lie outside their ranges and are replaced before
// the analysis.
TEST(HostileConfigurations, AnalysisSettingsOutsideTheirRangesAreReportedAndTheBuiltInOnesTaken) {
  TempDir dir;
  const fs::path config = configurationWith(dir.path(), [](AnalysisSettings& a) {
    a.m_dPitchStepSize = 0;
    a.m_dPitchWindowLength = INT32_MIN;
    a.m_dCalculationHigh = -5;
  });
  const CliRun run = runProgram({"pitch", "--config", config.string(), kRecording});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string prefix =
      "veltrano-cli pitch: " + config.string() + ": not used, the built-in value is taken: ";
  // The messages come in the order window, step, high, which is not the order in which the values
  // were set.
  EXPECT_EQ(run.err, prefix + "pitch.window_ms=-2147483648 (it takes values from 1 to 1000)\n" +
                         prefix + "pitch.step_ms=0 (it takes values from 1 to 1000)\n" + prefix +
                         "pitch.high_hz=-5 (it takes values of 0 or more)\n");
  // Matching a run without a configuration shows that the built-in values were really used, not
  // just announced.
  EXPECT_EQ(run.out, runProgram({"pitch", "--no-config", kRecording}).out);
}
