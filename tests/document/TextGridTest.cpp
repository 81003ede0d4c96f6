/*
 * Feeds TextGrid files to parseTextGrid as raw bytes and checks the tiers it returns or the error
 * it throws. Two fixtures, one in the long and one in the short form, must give the same grid.
 * Smaller texts built on a common header cover encodings, comments and empty tiers. Malformed
 * texts must raise a VeltranoError whose reason starts with the offending line, so the line breaks
 * in these strings are part of what is tested.
 */
#include "document/TextGrid.h"

#include "document/VeltranoError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps the UTF-16 bytes as they are on disk. A file that cannot be opened gives an
// empty string, which the parser then refuses.
std::string fileBytes(const std::string& name) {
  std::ifstream in(std::filesystem::path(VELTRANO_TEST_DATA_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kHeader = "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n";

// One interval tier of three stretches, the middle one labelled with quotes and a non-ASCII
// letter, and a point tier of two points: as the fixtures written by Praat hold it.
void expectTheFixtureGrid(const Annotations& grid) {
  EXPECT_DOUBLE_EQ(grid.startS, 0.0);
  EXPECT_DOUBLE_EQ(grid.endS, 2.5);
  // Stops the helper before tiers[0] and tiers[1] are indexed, but the calling test goes on.
  ASSERT_EQ(grid.tiers.size(), 2u);
  const AnnotationTier& words = grid.tiers[0];
  EXPECT_EQ(words.name, "words");
  EXPECT_TRUE(words.intervals);
  ASSERT_EQ(words.spans.size(), 3u);
  EXPECT_EQ(words.spans[0].text, "");
  EXPECT_DOUBLE_EQ(words.spans[1].startS, 0.5);
  EXPECT_DOUBLE_EQ(words.spans[1].endS, 1.25);
  // The parser hands out UTF-8 whatever the file's encoding: C3 B6 is the two-byte form of the
  // letter that UTF-16 holds in one unit.
  EXPECT_EQ(words.spans[1].text, "hello \"quoted\" w\xC3\xB6rd");
  EXPECT_EQ(words.spans[2].text, "there");
  const AnnotationTier& bell = grid.tiers[1];
  EXPECT_EQ(bell.name, "bell");
  EXPECT_FALSE(bell.intervals);
  ASSERT_EQ(bell.points.size(), 2u);
  EXPECT_DOUBLE_EQ(bell.points[0].timeS, 0.7);
  EXPECT_EQ(bell.points[0].mark, "ding");
  EXPECT_DOUBLE_EQ(bell.points[1].timeS, 2.0);
  EXPECT_EQ(bell.points[1].mark, "");
}

// Writes the byte order mark FF FE, then each character as its low byte and a zero high byte. This
// holds for ASCII only: a UTF-8 sequence would turn into several wrong characters.
std::string utf16LittleEndianOf(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

} // namespace

TEST(TextGrid, ReadsTheLongAndShortFormsPraatWritesInUtf16) {
  expectTheFixtureGrid(parseTextGrid(fileBytes("annotations-long-utf16.TextGrid")));
  expectTheFixtureGrid(parseTextGrid(fileBytes("annotations-short-utf16.TextGrid")));
}

namespace {
struct GridReadCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique in the suite.
  const char* name;
  std::string bytes;
  std::size_t tiers;
  // Spans for an interval tier, points for a point tier; not looked at when no tier is expected.
  std::size_t firstTierItems;
};
} // namespace

class TextGridReads : public ::testing::TestWithParam<GridReadCase> {};

TEST_P(TextGridReads, GivesItsTiers) {
  const Annotations grid = parseTextGrid(GetParam().bytes);
  ASSERT_EQ(grid.tiers.size(), GetParam().tiers);
  if (grid.tiers.empty()) return;
  const AnnotationTier& first = grid.tiers[0];
  EXPECT_EQ(first.intervals ? first.spans.size() : first.points.size(), GetParam().firstTierItems);
}

// The short form, values without labels: times 0 to 1, one interval tier "w" over the same times,
// and its two intervals, 0 to 0.4 without text and 0.4 to 1 with "a".
const std::string kShortUtf8 = std::string(kHeader) +
                               "0\n1\n<exists>\n1\n\"IntervalTier\"\n\"w\"\n0\n1\n2\n"
                               "0\n0.4\n\"\"\n0.4\n1\n\"a\"\n";

INSTANTIATE_TEST_SUITE_P(
    Files, TextGridReads,
    ::testing::Values(
        GridReadCase{"ShortFormUtf8", kShortUtf8, 1, 2},
        GridReadCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + kShortUtf8, 1, 2},
        GridReadCase{"Utf16LittleEndian", utf16LittleEndianOf(kShortUtf8), 1, 2},
        GridReadCase{"LongFormPointTierWithComment",
                     std::string(kHeader) +
                         "xmin = 0\nxmax = 3\ntiers? <exists>\nsize = 1\nitem []:\n"
                         "  item [1]:\n    class = \"TextTier\" ! a comment\n    name = \"p\"\n"
                         "    xmin = 0\n    xmax = 3\n    points: size = 1\n    points [1]:\n"
                         "      number = 1.5e0\n      mark = \"x\"\n",
                     1, 1},
        GridReadCase{"EmptyIntervalsAndNoItems",
                     std::string(kHeader) + "0\n1\n<exists>\n1\n\"IntervalTier\"\n\"w\"\n0\n1\n0\n",
                     1, 0},
        GridReadCase{"NoTiers", std::string(kHeader) + "0\n1\n<absent>\n", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
struct GridRefusalCase {
  const char* name;
  std::string bytes;
  const char* reasonStart; // the reason begins with the line that is wrong
};
} // namespace

class TextGridRefusals : public ::testing::TestWithParam<GridRefusalCase> {};

TEST_P(TextGridRefusals, NameTheLine) {
  try {
    parseTextGrid(GetParam().bytes);
    FAIL() << "read";
  } catch (const VeltranoError& error) {
    EXPECT_EQ(error.name, kAnnotationsError);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix; any other reason gives npos.
    EXPECT_EQ(error.reason.rfind(GetParam().reasonStart, 0), 0u) << error.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, TextGridRefusals,
    ::testing::Values(
        GridRefusalCase{"Empty", "", "line 1: the file ends"},
        GridRefusalCase{"NotATextGrid", "File type = \"ooTextFile\"\nObject class = \"Pitch 1\"\n",
                        "line 2: not a TextGrid"},
        GridRefusalCase{"Binary", "ooBinaryFile\x08TextGrid", "line 1: a binary TextGrid"},
        GridRefusalCase{"TruncatedInterval",
                        std::string(kHeader) +
                            "0\n1\n<exists>\n1\n\"IntervalTier\"\n\"w\"\n0\n1\n2\n0\n0.4\n",
                        "line 14: the file ends"},
        GridRefusalCase{"OverlappingIntervals",
                        std::string(kHeader) +
                            "0\n1\n<exists>\n1\n\"IntervalTier\"\n\"w\"\n0\n1\n2\n0\n0.6\n\"\"\n0."
                            "4\n1\n\"a\"\n",
                        "line 16: an interval"},
        GridRefusalCase{"BackwardsTimes", std::string(kHeader) + "2\n1\n<absent>\n",
                        "line 5: the end time"},
        GridRefusalCase{"UnclosedText",
                        std::string(kHeader) + "0\n1\n<exists>\n1\n\"IntervalTier\n",
                        "line 8: a text"},
        GridRefusalCase{"HugeCount", std::string(kHeader) + "0\n1\n<exists>\n99999999999\n",
                        "line 7: the count"},
        GridRefusalCase{"NoNumber", std::string(kHeader) + "0\n1e999\n<absent>\n",
                        "line 5: \"1e999\" is no number"},
        GridRefusalCase{"UnknownTier", std::string(kHeader) + "0\n1\n<exists>\n1\n\"Sound\"\n",
                        "line 8: unknown tier"},
        GridRefusalCase{"OddUtf16", "\xFF\xFE\x46", "line 1: the UTF-16 text"}),
    [](const auto& info) { return std::string(info.param.name); });
