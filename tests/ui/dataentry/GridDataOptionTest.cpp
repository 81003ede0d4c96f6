/*
 * Checks that storing the grid-data option changes one byte of a configuration file, and that a
 * file it does not accept stays as it was. Each test puts bytes in a temporary folder, calls
 * storeShowGridData and compares the whole file with what is expected. The accepted file is the
 * image of a new MyDocument with extra bytes behind it; the refused ones are made from the same
 * image by one change each.
 */
#include "ui/dataentry/GridDataOption.h"

#include "TempDir.h"
#include "document/ConfigurationImage.h"
#include "document/MyDocument.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read back at once.
void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string configurationBytes() {
  const std::vector<std::uint8_t> image = buildConfigurationImage(MyDocument());
  return {image.begin(), image.end()};
}

// What a file that must be left alone holds, made from a valid image.
struct UntouchedCase {
  const char* name;
  std::string (*bytes)();
};

class UntouchedFile : public ::testing::TestWithParam<UntouchedCase> {};

} // namespace

TEST(GridDataOption, RewritesOnlyTheOptionOfAFileOfTheProgramsVersion) {
  const TempDir dir;
  // A file longer than the layout keeps what follows it.
  const std::string original = configurationBytes() + "tail";
  ASSERT_EQ(original[kShowGridDataAt], 1);
  write(dir / "c.cfg", original);

  EXPECT_TRUE(storeShowGridData(dir / "c.cfg", 0));
  std::string expected = original;
  expected[kShowGridDataAt] = 0;
  EXPECT_EQ(bytesOf(dir / "c.cfg"), expected);
  EXPECT_TRUE(storeShowGridData(dir / "c.cfg", 1));
  EXPECT_EQ(bytesOf(dir / "c.cfg"), original);
}

TEST_P(UntouchedFile, IsLeftAsItWas) {
  const TempDir dir;
  // The case holds a function, so the image is built while the test runs, not while the suite is
  // registered.
  const std::string original = GetParam().bytes();
  write(dir / "c.cfg", original);
  EXPECT_FALSE(storeShowGridData(dir / "c.cfg", 0));
  EXPECT_EQ(bytesOf(dir / "c.cfg"), original);
}

// The "Short" file lacks only the last byte of the 27820-byte image.
INSTANTIATE_TEST_SUITE_P(
    Files, UntouchedFile,
    ::testing::Values(UntouchedCase{"AnotherVersion",
                                    [] {
                                      std::string bytes = configurationBytes();
                                      bytes[3] = '7'; // "1407"
                                      return bytes;
                                    }},
                      UntouchedCase{"Short", [] { return configurationBytes().substr(0, 27819); }},
                      UntouchedCase{"Huge",
                                    [] {
                                      // The front is a valid image, so only the length, 65 images
                                      // in all, can be the reason to refuse it.
                                      return configurationBytes() +
                                             std::string(64 * kConfigurationImageSize, '\0');
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridDataOption, AMissingFileStaysMissing) {
  const TempDir dir;
  EXPECT_FALSE(storeShowGridData(dir / "none.cfg", 1));
  EXPECT_FALSE(fs::exists(dir / "none.cfg"));
}
