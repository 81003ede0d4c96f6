/*
 * Tests the KlattGrid reader and writer against text files saved by Praat. Parsing and writing
 * back must reproduce the long text form byte for byte, and the short form and absent tiers must
 * come out as that same text. The malformed cases each make one replacement in the good file and
 * expect an error naming the line.
 */
#include "document/KlattGridFile.h"

#include "document/VeltranoError.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// A grid Praat 6 wrote with Save as text file: a pitch, voicing, formant, nasal and frication
// point or two among empty tiers.
std::string seed(const std::string& name) {
  // Binary mode keeps the line ends as stored, which the byte-for-byte comparison depends on.
  std::ifstream in(std::string(VELTRANO_TEST_DATA_DIR) + "/fuzz-klattgrid/" + name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string praatSaved() {
  return seed("praat-saved.KlattGrid");
}

TEST(KlattGridFile, ReadsPraatsFileAndWritesItBackByteForByte) {
  const std::string text = praatSaved();
  const KlattGrid grid = parseKlattGrid(text);
  EXPECT_EQ(grid.end, 0.5);
  // The size is asserted before indexing, since operator[] on a shorter vector is undefined.
  ASSERT_EQ(grid.pitch.points.size(), 2u);
  EXPECT_EQ(grid.pitch.points[1].time, 0.4);
  EXPECT_EQ(grid.pitch.points[1].value, 100);
  ASSERT_EQ(grid.oral.frequencies.size(), 6u);
  EXPECT_EQ(grid.oral.frequencies[0].points.at(0).value, 500);
  EXPECT_EQ(grid.nasalAnti.frequencies.at(0).points.at(0).value, 300);
  EXPECT_EQ(grid.fricationAmplitudes.at(1).points.at(0).value, 40);
  EXPECT_EQ(grid.bypass.points.at(0).value, 20);
  EXPECT_EQ(klattGridText(grid), text);
}

TEST(KlattGridFile, ReadsPraatsShortTextFormAsItsLongOne) {
  EXPECT_EQ(klattGridText(parseKlattGrid(seed("praat-saved-short.KlattGrid"))), praatSaved());
}

TEST(KlattGridFile, AnAbsentTierIsEmpty) {
  std::string text = praatSaved();
  const std::string flutter = "flutter? <exists> \nxmin = 0 \nxmax = 0.5 \npoints: size = 0 \n";
  // The pattern includes the blank before each line end. If it did not match, find would return
  // npos and replace would throw std::out_of_range, so the test cannot pass unnoticed on an
  // unchanged text.
  text.replace(text.find(flutter), flutter.size(), "flutter? <absent> \n");
  // The writer has no absent tiers to give back: the tier returns as an existing one of size 0.
  EXPECT_EQ(klattGridText(parseKlattGrid(text)), praatSaved());
}

TEST(KlattGridFile, TierValuesFollowPraatsLinesAndHoldBeyondTheEnds) {
  // Two points share the time 3.0, which makes a jump. Before it the line runs towards the first
  // of them, so 2.5 gives 10 + 20 * 1.5 / 2 = 25; after it the last value, 50, holds. Times before
  // the first point take that point's value.
  const KlattGridTier tier{{{1.0, 10.0}, {3.0, 30.0}, {3.0, 50.0}}};
  EXPECT_EQ(tier.valueAt(0.0), 10.0);
  EXPECT_EQ(tier.valueAt(2.0), 20.0);
  EXPECT_EQ(tier.valueAt(2.5), 25.0);
  EXPECT_EQ(tier.valueAt(9.0), 50.0);
}

// The file's last tier.
constexpr const char* kGainTier = "gain? <exists> \nxmin = 0 \nxmax = 0.5 \npoints: size = 0 \n";

struct Malformed {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::string from; // the first occurrence is replaced
  std::string to;
  std::string reason; // the message from "line N: " on
};

class MalformedKlattGrid : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedKlattGrid, IsRefusedWithTheLineThatIsWrong) {
  std::string text = praatSaved();
  const Malformed& m = GetParam();
  text.replace(text.find(m.from), m.from.size(), m.to);
  try {
    parseKlattGrid(text);
    // Reached only if the parser accepts the text; FAIL records the failure and returns from the
    // test.
    FAIL() << "accepted";
  } catch (const VeltranoError& e) {
    EXPECT_EQ(e.name, kKlattGridError);
    // Only the beginning is compared, so a case may leave out the tail of a message, as
    // NegativeCount does.
    EXPECT_EQ(e.reason.substr(0, m.reason.size()), m.reason) << e.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedKlattGrid,
    testing::Values(Malformed{"OtherObject", "\"KlattGrid\"", "\"Sound\"",
                              "line 2: not a KlattGrid (its class is \"Sound\")"},
                    Malformed{"TextForANumber", "value = 120 ", "value = \"fast\" ",
                              "line 15: expected a point's value"},
                    Malformed{"NotFinite", "value = 120 ", "value = 1e999 ",
                              "line 15: \"1e999\" is no number for a point's value"},
                    Malformed{
                        "CountBeyondTheFile", "points: size = 2 ", "points: size = 4000000000 ",
                        "line 12: the count of the points of pitch is not one the file can hold"},
                    Malformed{"NegativeCount", "points: size = 2 ", "points: size = -2 ",
                              "line 12: the count of the points of pitch is not one"},
                    Malformed{"PointsOutOfOrder", "number = 0.4 ", "number = 0.05 ",
                              "line 17: point 2 of pitch comes before the point ahead of it"},
                    Malformed{"EndsBeforeItStarts", "xmax = 0.5 ", "xmax = -1 ",
                              "line 5: the grid ends before it starts"},
                    Malformed{"NumberForAFlag", "flutter? <exists>", "flutter? 7",
                              "line 19: expected flutter? <exists> or <absent>"},
                    Malformed{"CutShort", kGainTier, "",
                              "line 336: the file ends before gain? <exists> or <absent>"},
                    Malformed{"TextAfterTheEnd", kGainTier, std::string(kGainTier) + "extra = 1\n",
                              "line 341: more follows the end of the object"}),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

} // namespace
