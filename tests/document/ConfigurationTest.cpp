/*
 * Exercises the binary configuration image from both ends: documents are saved or constructed on a
 * path, and the bytes on disk are compared with fixed offsets, with a freshly built image and with
 * the settings of a document loaded from them. The helpers read and patch little-endian fields in
 * a byte vector, so a test can corrupt one field of a good image. Each test that touches the disk
 * works in its own TempDir. The offsets are literal, so a change to the image layout has to be
 * followed here by hand.
 */
#include "DocumentTestSupport.h"
#include "TempDir.h"
#include "document/ConfigurationFile.h"
#include "document/ConfigurationImage.h"
#include "document/VeltranoError.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Reads four little-endian bytes. Widening the top byte to unsigned makes the whole expression
// unsigned, and the final cast restores the sign: 9C FF FF FF gives 0xFFFFFF9C, which is -100. The
// caller must keep at + 3 inside the vector.
std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                   std::uint32_t{b[at + 3]} << 24);
}

// Each byte is widened to 64 bits before its shift, because shifts up to 56 do not fit an int. The
// collected bits are then reinterpreted as a double, not converted.
double f64At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v |= std::uint64_t{b[at + i]} << (8 * i);
  return std::bit_cast<double>(v);
}

// Overwrites four existing bytes and never grows the vector. Going through unsigned keeps the bit
// pattern of negative values; 2001 (0x7D1) is stored as D1 07 00 00.
void putI32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  const std::string s = readFileBytes(path);
  return {s.begin(), s.end()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the file can
// be read straight afterwards.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A document whose settings differ from the built-in ones wherever the image stores them.
MyDocument changedDocument() {
  // Only channels 0 to 2 are changed, which leaves channel 3 to show later whether a load touched
  // it. The fraction in 355.9 is there to be lost, since the image stores whole milliseconds.
  MyDocument doc;
  for (int c = 0; c < 3; ++c) {
    Channels& channel = doc.getChannel(c);
    channel.m_nParameterNumber = 32;
    channel.m_dLengthMS = 355.9;
    channel.m_nUpdateIntervalMS = 5;
    channel.m_nColumnNum = 71;
    channel.m_Parameters[kGAIN].bSelected = 1;
    channel.m_Parameters[kF1].nDefaultValue = 450;
    channel.m_Parameters[kF1].nMinValue = 150;
    channel.m_Parameters[kF1].strName = "F1";
    channel.m_Parameters[kF1].mColor = {1, 2, 3};
  }
  doc.getChannel(kCurrentChannel).m_bDoInterpolate = 1;
  doc.getChannel(kCurrentChannel).m_bDoAnchor = 1;
  doc._bShowGridData = 0;
  doc.m_bgColor[3] = {0.25, 0.5, 0.75, 1.0};
  doc.m_ColorTracing[9] = {1.0, 0.5, 0.0, 1.0};
  doc.m_analysis.m_nFFTWindowLengthSelector = 4;
  doc.m_analysis.m_nFFTWindowLength = 512;
  doc.m_analysis.m_dPreEmphasis = 0.5;
  doc.m_analysis.m_bSpecInches = 0.0;
  doc.m_analysis.m_dCalculationHigh = 400;
  doc.m_analysis.m_dFreqDeviation = 77;
  doc.m_analysis.m_nPitchTimeGrid = 250;
  doc.m_analysis.m_bPitchDrawTimeGrid = 1;
  return doc;
}

} // namespace

TEST(Configuration, AFreshRunWritesTheBuiltInImage) {
  TempDir dir;
  const fs::path path = dir / "Veltrano" / "VeltranoConf.cfg";
  // With Create, a missing file is written during construction, along with the folder above it.
  MyDocument doc(path, MissingConfiguration::Create);
  const std::vector<std::uint8_t> b = fileBytes(path);
  ASSERT_EQ(b.size(), 27820u);
  // The explicit length of 16 matters: without it the string would end at the first zero byte, and
  // the padding after the four version digits would go unchecked.
  EXPECT_EQ(std::string(b.begin(), b.begin() + 16),
            std::string("1406\0\0\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(i32At(b, 16), 31);
  EXPECT_EQ(i32At(b, 20), 200);
  EXPECT_EQ(i32At(b, 24), 10);
  EXPECT_EQ(i32At(b, 28), 20);
  EXPECT_EQ(i32At(b, 284), 1);
  // Parameter records are 568 bytes each and start at offset 288, so a field's position is 288 +
  // 568 * index + its offset in the record.
  const std::size_t gain = 288 + 568 * kGAIN;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[gain])), "gain");
  EXPECT_EQ(i32At(b, gain + 544), 60);
  EXPECT_EQ(i32At(b, gain + 556), 87);
  EXPECT_EQ(b[gain + 562], 0xFF);
  EXPECT_EQ(i32At(b, 27620), 3);
  // Exact comparison of doubles is right here because the image holds the bits themselves, with no
  // conversion to text.
  EXPECT_EQ(f64At(b, 27696), 0.98);
  EXPECT_EQ(i32At(b, 27712), 1);
  EXPECT_EQ(f64At(b, 27764), 500.0);
  EXPECT_EQ(f64At(b, 27804), 2.0);
  EXPECT_EQ(f64At(b, 27812), 100.0);
  MyDocument builtIn;
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_Parameters,
            builtIn.getChannel(kCurrentChannel).m_Parameters);
}

TEST(Configuration, AppliedImageReproducesTheSettingsButNeverChannelThree) {
  TempDir dir;
  MyDocument source = changedDocument();
  // The path is set after construction, so nothing is read from it; saveConfig only needs it as
  // its target.
  source.configurationFile = dir / "VeltranoConf.cfg";
  std::string reason;
  ASSERT_TRUE(source.saveConfig(&reason)) << reason;
  // The file exists by now, so Create loads it instead of writing the built-in image.
  MyDocument doc(dir / "VeltranoConf.cfg", MissingConfiguration::Create);
  // One stored parameter set serves all three channels: 27820 bytes have room for at most 48
  // records of 568 bytes after offset 288, too few for three channels with 31 or more parameters
  // each.
  for (int c = 0; c < 3; ++c) {
    const Channels& channel = doc.getChannel(c);
    EXPECT_EQ(channel.m_nParameterNumber, 32);
    EXPECT_EQ(channel.m_dLengthMS, 355.0);
    EXPECT_EQ(channel.m_nUpdateIntervalMS, 5);
    EXPECT_EQ(channel.m_nColumnNum, 71);
    EXPECT_EQ(channel.m_Parameters[kF1].strName, "F1");
    EXPECT_EQ(channel.m_Parameters[kF1].nDefaultValue, 450);
    EXPECT_EQ(channel.m_Parameters[kF1].nValue, 500); // the built-in value is never stored
    EXPECT_EQ(channel.m_Parameters[kF1].nMinValue, 150);
    EXPECT_EQ(channel.m_Parameters[kF1].mColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(channel.m_Parameters[kGAIN].bSelected, 1);
  }
  EXPECT_EQ(doc.getChannel(kFactoryChannel).m_Parameters, builtInParameters());
  EXPECT_EQ(doc.getChannel(kFactoryChannel).m_nColumnNum, 20);
  // The interpolation flag comes back for the current channel only, unlike the values in the loop
  // above.
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_bDoInterpolate, 1);
  EXPECT_EQ(doc.getChannel(kPreviousChannel).m_bDoInterpolate, 0);
  EXPECT_EQ(doc._bShowGridData, 0);
  EXPECT_EQ(doc.m_bgColor[3], source.m_bgColor[3]);
  EXPECT_EQ(doc.m_ColorTracing[9], source.m_ColorTracing[9]);
  // The structs are compared whole, so the one field that does not round-trip is first taken over
  // from the loaded document.
  AnalysisSettings expected = source.m_analysis;
  expected.m_bFFTInches = doc.m_analysis.m_bFFTInches; // not stored
  EXPECT_EQ(doc.m_analysis, expected);
  EXPECT_EQ(fileBytes(dir / "VeltranoConf.cfg"), buildConfigurationImage(source));
}

TEST(Configuration, InvalidFilesAreIgnoredWithTheReasonAndNotRewritten) {
  const std::vector<std::uint8_t> good = buildConfigurationImage(changedDocument());
  // Copies the good image and patches a single integer, so that each case fails for one reason
  // only. Offset 16 is the parameter count, 20 the length and 24 the frame interval.
  auto variant = [&](std::size_t at, std::int32_t v) {
    std::vector<std::uint8_t> b = good;
    putI32(b, at, v);
    return b;
  };
  std::vector<std::uint8_t> otherVersion = good;
  otherVersion[3] = '7';
  std::vector<std::uint8_t> binaryVersion = good;
  binaryVersion[0] = 0xFF;
  // The order matters, because entries 3 and 7 are used again by index below. The last case keeps
  // the good image's interval of 5 ms: 2147483647 / 5 is about 429 million frames, far above
  // 262144. The interval of 2001 ms is just one over its limit. A version that starts with byte
  // 0xFF is not quoted in the message, while 1407 is.
  const std::pair<std::vector<std::uint8_t>, std::string> invalid[] = {
      {{}, "it is empty"},
      {otherVersion, "it is not a configuration of version 1406 (it says \"1407\")"},
      {binaryVersion, "it is not a configuration of version 1406"},
      {{good.begin(), good.end() - 1}, "it holds 27819 bytes where a configuration holds 27820"},
      {variant(16, 0), "it shows no parameters"},
      {variant(20, 0), "its document length is 0 ms"},
      {variant(24, 0), "its frame interval is 0 ms"},
      {variant(24, 2001),
       "its frame interval of 2001 ms is longer than the 2000 ms a frame may last"},
      {variant(20, -100), "its document length of -100 ms is negative"},
      {variant(20, 2147483647),
       "its document length of 2147483647 ms gives more than 262144 frames"},
  };
  for (const auto& [image, reason] : invalid) {
    TempDir dir;
    writeBytes(dir / "c.cfg", image);
    MyDocument doc(dir / "c.cfg", MissingConfiguration::Create);
    EXPECT_EQ(doc.m_strConfigurationIgnored, reason);
    // The rejected images carry 71 columns and a hidden grid, so 20 and 1 show that no part of the
    // image was applied.
    EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nColumnNum, 20) << reason;
    EXPECT_EQ(doc._bShowGridData, 1) << reason;
    EXPECT_EQ(fileBytes(dir / "c.cfg"), image) << reason;
  }
  // Called directly, the function throws where the constructor records the reason. The document is
  // changed through a reference, and dereferencing the temporary pointer supplies an object that
  // lives until the statement ends.
  EXPECT_THROW(applyConfigurationImage(*std::make_unique<MyDocument>(), invalid[3].first),
               VeltranoError);
  EXPECT_THROW(applyConfigurationImage(*std::make_unique<MyDocument>(), invalid[7].first),
               VeltranoError);
  // Only the version is examined here, so an image with a negative length still passes.
  EXPECT_TRUE(hasProgramVersion(variant(20, -100)));
  EXPECT_FALSE(hasProgramVersion(otherVersion));
}

TEST(Configuration, AFileThatIsNoRegularFileIsIgnoredWithoutWaitingForIt) {
  TempDir dir;
  fs::create_directory(dir / "folder.cfg");
  ASSERT_EQ(::mkfifo((dir / "pipe.cfg").c_str(), 0600), 0);
  EXPECT_EQ(MyDocument(dir / "folder.cfg", MissingConfiguration::Create).m_strConfigurationIgnored,
            "it is a folder, not a file");
  // A pipe with no writer would block a plain open for ever.
  EXPECT_EQ(MyDocument(dir / "pipe.cfg", MissingConfiguration::Create).m_strConfigurationIgnored,
            "it is a pipe, not a regular file");
  EXPECT_TRUE(fs::is_directory(dir / "folder.cfg"));
  // LeaveAlone differs from Create in that a missing file is reported as a reason and not written.
  MyDocument missing(dir / "missing.cfg", MissingConfiguration::LeaveAlone);
  EXPECT_EQ(missing.m_strConfigurationIgnored, "there is no such file");
  EXPECT_FALSE(fs::exists(dir / "missing.cfg"));
}

TEST(Configuration, LongTextsAreCutAtTheirFieldSize) {
  MyDocument doc;
  doc.getChannel(kCurrentChannel).m_Parameters[kF0].strName = std::string(40, 'n');
  // The text is 30 + 2 + 1 = 33 bytes. A plain cut at 31 would keep only the first byte of the
  // two-byte character, so the cut moves back to 30.
  doc.getChannel(kCurrentChannel).m_Parameters[kAV].strName = std::string(30, 'a') + "\xc3\xa4x";
  doc.getChannel(kCurrentChannel).m_Parameters[kAH].strDefinition = std::string(600, 'd');
  const std::vector<std::uint8_t> b = buildConfigurationImage(doc);
  MyDocument back;
  applyConfigurationImage(back, b);
  const ParameterSet& p = back.getChannel(kCurrentChannel).m_Parameters;
  EXPECT_EQ(p[kF0].strName, std::string(31, 'n'));
  EXPECT_EQ(p[kAV].strName, std::string(30, 'a')); // not cut inside a character
  EXPECT_EQ(p[kAH].strDefinition, std::string(511, 'd'));
  // Byte 31 of the first record's name stays zero, so the 40-character name still ends inside its
  // field.
  EXPECT_EQ(b[288 + 31], 0);
}

TEST(Configuration, AFailedWriteIsReportedAndTheDocumentKeepsItsSettings) {
  TempDir dir;
  // A regular file stands where a folder is needed, so creating the path fails whatever
  // permissions the test runs with.
  std::ofstream(dir / "file") << "x";
  MyDocument doc(dir / "file" / "VeltranoConf.cfg", MissingConfiguration::Create);
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nColumnNum, 20);
  std::string reason;
  EXPECT_FALSE(doc.saveConfig(&reason));
  EXPECT_NE(reason.find("file"), std::string::npos) << reason;
  // A document constructed without a path has nowhere to save, and saveConfig answers false.
  MyDocument none;
  EXPECT_FALSE(none.saveConfig(&reason));
}

TEST(Configuration, RevertToDefaultDeletesTheFileAndTheNextDocumentRewritesIt) {
  TempDir dir;
  MyDocument source = changedDocument();
  source.configurationFile = dir / "VeltranoConf.cfg";
  ASSERT_TRUE(source.saveConfig());
  std::string error;
  ASSERT_TRUE(deleteConfigurationFile(source.configurationFile, &error)) << error;
  // Deleting a file that is already gone counts as success, so a repeated revert is no error.
  EXPECT_TRUE(deleteConfigurationFile(source.configurationFile, &error)) << error;
  MyDocument doc(source.configurationFile, MissingConfiguration::Create);
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nColumnNum, 20);
  EXPECT_EQ(fileBytes(source.configurationFile), buildConfigurationImage(MyDocument()));
}

TEST(Configuration, PathFollowsTheConfigurationHome) {
  EXPECT_EQ(configurationPathFor("/x/conf", "/home/u"),
            fs::path("/x/conf/Veltrano/VeltranoConf.cfg"));
  EXPECT_EQ(configurationPathFor("", "/home/u"),
            fs::path("/home/u/.config/Veltrano/VeltranoConf.cfg"));
  // A relative configuration home is treated like an empty one and falls back to the home folder,
  // as the XDG base directory rules ask.
  EXPECT_EQ(configurationPathFor("relative", "/home/u"),
            fs::path("/home/u/.config/Veltrano/VeltranoConf.cfg"));
  EXPECT_EQ(configurationPathFor(nullptr, nullptr), fs::path());
  // Needs XDG_CONFIG_HOME set to an absolute path in the test's environment: getenv returns null
  // for an unset variable, and a path cannot be built from null.
  EXPECT_EQ(applicationConfigurationPath(),
            fs::path(std::getenv("XDG_CONFIG_HOME")) / "Veltrano" / "VeltranoConf.cfg");
}
