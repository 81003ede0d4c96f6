/*
 * Checks the rebuilding of the frame table on a new time grid. Each test puts a length, an
 * interval and a sample rate into the document's pending fields with setPending() and then calls
 * saveoptionsFile(), which reads them from there. Because frames carry their original time in the
 * tag row, the tags afterwards tell which old frame each new one came from, with 0 for a fresh
 * frame. Other tests cover the fields of carried and fresh cells, pending values that have to be
 * corrected, and grids that are refused.
 */
#include "table/TimeGridRebuild.h"

#include "FrameGridCheck.h"
#include "FrameReadout.h"
#include "TableDocuments.h"
#include "document/VeltranoError.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The pending fields have to be set before saveoptionsFile() runs; until then the channel keeps
// its old length, interval and rate.
void setPending(MyDocument& document, double lengthMS, int intervalMS,
                double sampleRate = 11025.0) {
  document.m_dNewLengthMS = lengthMS;
  document.m_nNewUpdateIntervalMS = intervalMS;
  document.m_dNewSampleRate = sampleRate;
}

struct GridCase {
  const char* name;
  int oldFrames;
  int oldIntervalMS;
  double newLengthMS;
  int newIntervalMS;
  std::vector<int> tags; // the new frames: original time carried over, 0 for a fresh frame
};

void PrintTo(const GridCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<int> fresh(int count) {
  return std::vector<int>(count, 0);
}

// The first vector is taken by value, so appending changes only the local copy.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class NewTimeGrid : public ::testing::TestWithParam<GridCase> {};

// At a finer interval, a new time takes the last old frame at or before it: with 10 ms frames
// rebuilt at 5 ms, 15 takes the frame tagged 10 and 20 the one tagged 20. Time 5 has no earlier
// frame and takes the first. Times past the old end get fresh frames.
TEST_P(NewTimeGrid, KeepsFramesAtTheirTimesAndFillsTheRest) {
  const GridCase& c = GetParam();
  MyDocument document = tableDocument(c.oldFrames, c.oldIntervalMS);
  setPending(document, c.newLengthMS, c.newIntervalMS);

  EXPECT_EQ(TimeGridRebuild(document).saveoptionsFile(),
            (TableUpdate{.view = TableUpdate::View::Columns,
                         .closeDataEntryWindows = true,
                         .synthesizeNow = true}));

  EXPECT_THAT(frameTags(document), ElementsAreArray(c.tags));
  // The entered length is kept even when no frame ends there: 205 ms at 10 ms gives 20 frames up
  // to 200, so the grid check must accept a longer channel.
  EXPECT_TRUE(frameGridHolds(document, LengthRule::AsEntered));
  const Channels& channel = document.getChannel(kCurrentChannel);
  EXPECT_EQ(channel.m_nUpdateIntervalMS, c.newIntervalMS);
  EXPECT_EQ(channel.m_dLengthMS, c.newLengthMS);
  // Samples are rate times seconds and may be fractional: 11025 for 100 ms gives 1102.5.
  EXPECT_DOUBLE_EQ(channel.m_dwFileLength, 11025.0 * c.newLengthMS / 1000.0);
  EXPECT_TRUE(document.isDocumentEdited());
}

// When several old frames fall to one new time, the frame counts matter. Going from 10 frames to
// 20 at 20 ms, time 20 takes the frame tagged 30, the last before time 40. Going from 10 frames to
// 5 at 15 ms, time 45 takes 40, the last one not after it. Lengths of 0 and 7 ms have no room for
// a frame and leave just the header.
INSTANTIATE_TEST_SUITE_P(
    Grids, NewTimeGrid,
    ::testing::Values(
        GridCase{"HalfTheInterval", 10, 10, 100, 5, {10, 10, 10, 20, 20, 30, 30, 40, 40, 50,
                                                     50, 60, 60, 70, 70, 80, 80, 90, 90, 100}},
        GridCase{"AThirdOfTheInterval", 3, 6, 18, 2, {6, 6, 6, 6, 6, 12, 12, 12, 18}},
        GridCase{"FinerAndLonger", 2, 10, 40, 5, concat({10, 10, 10, 20}, fresh(4))},
        GridCase{"TwiceTheInterval", 20, 5, 100, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        GridCase{"HalfTheLength", 20, 10, 100, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        GridCase{"TwiceTheLength", 10, 10, 200, 10,
                 concat({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, fresh(10))},
        GridCase{"LengthNotAMultipleOfTheInterval", 20, 10, 205, 10, {10,  20,  30,  40,  50,
                                                                      60,  70,  80,  90,  100,
                                                                      110, 120, 130, 140, 150,
                                                                      160, 170, 180, 190, 200}},
        GridCase{"MoreKeysTakeTheLaterSource", 10, 10, 400, 20,
                 concat({30, 50, 70, 90, 100}, fresh(15))},
        GridCase{"FewerKeysTakeTheEarlierSource", 10, 10, 75, 15, {10, 30, 40, 60, 70}},
        GridCase{"ZeroLengthLeavesTheHeader", 5, 10, 0, 10, {}},
        GridCase{"ShorterThanOneInterval", 5, 10, 7, 10, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewTimeGrid, FreshFramesShowTheirValueEvenWhenTheDefaultDiffers) {
  MyDocument document = tableDocument(2);
  // Changing the parameter's default tells two sources apart: a fresh cell takes its default from
  // the channel but its value, 1000, from the built-in one, and the text must follow the value.
  document.getChannel(kCurrentChannel).m_Parameters[kF0].nDefaultValue = 1200;
  setPending(document, 40, 10);

  TimeGridRebuild(document).saveoptionsFile();

  const ImageAndTextCell cell = frameAt(document, "40")[kF0];
  EXPECT_EQ(cell._nValue, 1000);
  EXPECT_EQ(cell._nDefaultValue, 1200);
  EXPECT_EQ(cell.text, "1000");
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(NewTimeGrid, CarriedFramesKeepEveryFieldAndShowTheirValue) {
  MyDocument document = tableDocument(2);
  const CellAddress old = addressOf(document, "20", kF1);
  document._dataTableDictionary.setAnchor(old, 1);
  document._dataTableDictionary.setValue(old, 700);
  // The frame and the header get different colours, so a rebuild that mixed up their rows would
  // show.
  changeCellRow(document, old, [](CellRow& row) { row._nsbgColor = {0.2, 0.4, 0.6, 1.0}; });
  changeCellRow(document, addressOf(document, "0", kF1), [](CellRow& row) {
    row._bSelected = 0;
    row._nsbgColor = {0.1, 0.1, 0.1, 1.0};
  });
  const ImageAndTextCell keptHeader = frameAt(document, "0")[kF1];
  setPending(document, 60, 10, 22050.0);

  TimeGridRebuild(document).saveoptionsFile();

  const ImageAndTextCell carried = frameAt(document, "20")[kF1];
  EXPECT_EQ(carried._bAnchor, 1);
  EXPECT_EQ(carried.text, "700");
  EXPECT_EQ(carried._nsbgColor, (RGBAColor{0.2, 0.4, 0.6, 1.0}));
  const ImageAndTextCell newHeader = frameAt(document, "0")[kF1];
  // The header is carried over too; otherwise a rebuild would lose the row's selection state and
  // colour.
  EXPECT_EQ(newHeader._bSelected, keptHeader._bSelected);
  EXPECT_EQ(newHeader._nsbgColor, keptHeader._nsbgColor);
  EXPECT_EQ(frameAt(document, "60")[kF1]._bAnchor, 0);
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_dSampleRate, 22050.0);
  // 22050 samples a second for 60 ms is 1323, so the length in samples uses the new rate and not
  // the old one.
  EXPECT_DOUBLE_EQ(document.getChannel(kCurrentChannel).m_dwFileLength, 1323.0);
}

TEST(NewTimeGrid, AnIntervalBelowOneBecomesTen) {
  MyDocument document = tableDocument(3);
  setPending(document, 50, 0);
  TimeGridRebuild(document).saveoptionsFile();
  // The corrected interval is also written back to the pending field. At 10 ms, 50 ms holds five
  // frames: three carried and two fresh.
  EXPECT_EQ(document.m_nNewUpdateIntervalMS, 10);
  EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30, 0, 0));
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(NewTimeGrid, LengthsThatNameNoTimeCountAsZero) {
  // NaN compares false with every number, so a plain test for a length below zero would let it
  // through.
  for (double length : {-100.0, std::nan("")}) {
    MyDocument document = tableDocument(3);
    setPending(document, length, 10);
    TimeGridRebuild(document).saveoptionsFile();
    // The one remaining entry is the header.
    EXPECT_EQ(document._dataTableDictionary.size(), 1) << length;
    EXPECT_EQ(document.getChannel(kCurrentChannel).m_dLengthMS, 0.0) << length;
    EXPECT_EQ(document.getChannel(kCurrentChannel).m_dwFileLength, 0.0) << length;
    EXPECT_TRUE(frameGridHolds(document)) << length;
  }
}

TEST(NewTimeGrid, AGridTooLargeForItsKeysLeavesTheDocumentAsItWas) {
  // At 10 ms, 3e9 ms would end at time 3000000000, above the signed 32-bit limit of 2147483647.
  // The second length is too large for any integer type, so it must be tested before it is
  // converted.
  for (const auto& [length, interval] : {std::pair{3e9, 10}, std::pair{1e300, 1}}) {
    MyDocument document = tableDocument(3);
    setPending(document, length, interval);
    // A try block is used because the name of the error is checked as well as its type.
    try {
      TimeGridRebuild(document).saveoptionsFile();
      ADD_FAILURE() << "no error for " << length;
    } catch (const VeltranoError& error) {
      EXPECT_EQ(error.name, "Memory Error");
    }
    // Frames and channel length must both be the old ones, since a half-applied rebuild would
    // leave them disagreeing.
    EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
    EXPECT_EQ(document.getChannel(kCurrentChannel).m_dLengthMS, 30.0);
    EXPECT_TRUE(frameGridHolds(document));
  }
}

} // namespace
