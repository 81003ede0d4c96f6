#include "document/KlattGridFile.h"

#include "document/VeltranoError.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// A grid Praat 6 wrote with Save as text file: a pitch, voicing, formant, nasal and frication
// point or two among empty tiers.
std::string praatSaved() {
  std::ifstream in(std::string(VELTRANO_TEST_DATA_DIR) + "/fuzz-klattgrid/praat-saved.KlattGrid",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KlattGridFile, ReadsPraatsFileAndWritesItBackByteForByte) {
  const std::string text = praatSaved();
  const KlattGrid grid = parseKlattGrid(text);
  EXPECT_EQ(grid.end, 0.5);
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

TEST(KlattGridFile, TierValuesFollowPraatsLinesAndHoldBeyondTheEnds) {
  const KlattGridTier tier{{{1.0, 10.0}, {3.0, 30.0}, {3.0, 50.0}}};
  EXPECT_EQ(tier.valueAt(0.0), 10.0);
  EXPECT_EQ(tier.valueAt(2.0), 20.0);
  EXPECT_EQ(tier.valueAt(2.5), 25.0);
  EXPECT_EQ(tier.valueAt(9.0), 50.0);
}

// The file's last tier.
constexpr const char* kGainTier = "gain? <exists> \nxmin = 0 \nxmax = 0.5 \npoints: size = 0 \n";

struct Malformed {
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
    FAIL() << "accepted";
  } catch (const VeltranoError& e) {
    EXPECT_EQ(e.name, kKlattGridError);
    EXPECT_EQ(e.reason.substr(0, m.reason.size()), m.reason) << e.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedKlattGrid,
    testing::Values(
        Malformed{"OtherObject", "\"KlattGrid\"", "\"Sound\"",
                  "line 2: expected 'Object class = \"KlattGrid\"'"},
        Malformed{"NotANumber", "value = 120 ", "value = fast ",
                  "line 15: expected a number after 'value =', found 'fast'"},
        Malformed{"NotFinite", "value = 120 ", "value = 1e999 ", "line 15: expected a number"},
        Malformed{"CountBeyondTheFile", "points: size = 2 ", "points: size = 4000000000 ",
                  "line 12: a count of 4000000000 is more than the rest of the file holds"},
        Malformed{"NegativeCount", "points: size = 2 ", "points: size = -2 ",
                  "line 12: expected a count"},
        Malformed{"PointsOutOfOrder", "number = 0.4 ", "number = 0.05 ",
                  "line 17: point 2 comes before the point ahead of it"},
        Malformed{"EndsBeforeItStarts", "xmax = 0.5 ", "xmax = -1 ",
                  "line 5: the grid ends (xmax) before it starts (xmin)"},
        Malformed{"MissingTier", "flutter? <exists>", "flutter? <absent>",
                  "line 19: expected 'flutter? <exists>'"},
        Malformed{"CutShort", kGainTier, "",
                  "line 336: the file ends where 'gain? <exists>' was expected"},
        Malformed{"TextAfterTheEnd", kGainTier, std::string(kGainTier) + "extra = 1\n",
                  "line 341: more text after the grid's last tier"}),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

} // namespace
