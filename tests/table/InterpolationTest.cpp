/*
 * Checks interpolation between anchored frames: first the arithmetic on a single row, from a table
 * of cases, then the commands that work on all rows or on a selection. The tests set values and
 * anchors on a small document, run one command and read the rows back; those for the commands also
 * check the update returned.
 */
#include "FrameGridCheck.h"
#include "FrameReadout.h"
#include "TableDocuments.h"
#include "table/TableInterpolation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace {

// What both commands return after changing the table; an empty selection returns a plain
// TableUpdate{} instead.
const TableUpdate kReloaded{.view = TableUpdate::View::Reload, .synthesize = true};

struct RowCase {
  const char* name;
  std::vector<int> values;
  std::vector<int> anchors; // frames counted from 1
  std::vector<int> expected;
};

void PrintTo(const RowCase& c, std::ostream* out) {
  *out << c.name;
}

class RowInterpolation : public ::testing::TestWithParam<RowCase> {};

// f0's limits are 500 ... 5000: none of these values is clamped.
TEST_P(RowInterpolation, DrawsStraightLinesBetweenNeighbouringAnchors) {
  const RowCase& c = GetParam();
  MyDocument document = tableDocument(static_cast<int>(c.values.size()));
  setRow(document, kF0, c.values);
  anchor(document, kF0, c.anchors);

  TableInterpolation(document).interpolateRow(kF0);

  EXPECT_THAT(rowValues(document, kF0), ElementsAreArray(c.expected));
  // The anchors must come through unchanged, and frameGridHolds() also compares each frame cell's
  // text with its value.
  EXPECT_THAT(anchoredFrames(document, kF0), ElementsAreArray(c.anchors));
  EXPECT_TRUE(frameGridHolds(document));
}

// From 100 to 110 in three steps the exact values are 103.3 and 106.7, stored as 103 and 106;
// halfway from -5 to 0 is -2.5, stored as -2. In FarApartValues the ends differ by 4294967295,
// which does not fit 32 bits, and the midpoint of -0.5 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowInterpolation,
    ::testing::Values(
        RowCase{"Rising", {100, 0, 0, 110}, {1, 4}, {100, 103, 106, 110}},
        RowCase{"FallingTruncatesTowardZero", {110, 0, 0, 100}, {1, 4}, {110, 106, 103, 100}},
        RowCase{"NegativeTruncatesTowardZero", {-5, 7, 0}, {1, 3}, {-5, -2, 0}},
        RowCase{"ThreeAnchorsMakeTwoStretches",
                {0, 9, 10, 9, 9, 40},
                {1, 3, 6},
                {0, 5, 10, 20, 30, 40}},
        RowCase{"OutsideTheAnchorsUntouched", {7, 100, 1, 110, 9}, {2, 4}, {7, 100, 105, 110, 9}},
        RowCase{"OneAnchorChangesNothing", {1, 2, 3}, {2}, {1, 2, 3}},
        RowCase{"NeighbouringAnchorsChangeNothing", {1, 2, 3}, {1, 2}, {1, 2, 3}},
        RowCase{"FarApartValues",
                {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()},
                {1, 3},
                {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterpolateAll, RewritesEveryRowHiddenOnesIncluded) {
  MyDocument document = tableDocument(3);
  // Without a hidden row among the three, the test would not show that hidden rows are rewritten.
  ASSERT_EQ(frameAt(document, "0")[kF8]._bSelected, 0);
  for (int row : {kF0, kF8, kGAIN}) {
    setRow(document, row, {1000, 0, 2000});
    anchor(document, row, {1, 3});
  }

  EXPECT_EQ(TableInterpolation(document)._InterpolateAll(), kReloaded);

  for (int row : {kF0, kF8, kGAIN})
    EXPECT_THAT(rowValues(document, row), ElementsAreArray({1000, 1500, 2000})) << row;
  EXPECT_TRUE(document.isDocumentEdited());
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(InterpolateSelection, CoversEveryRowFromTheLowestToTheHighestSelected) {
  MyDocument document = tableDocument(3);
  for (int row = 1; row <= 6; ++row) {
    setRow(document, row, {10, 0, 30});
    anchor(document, row, {1, 3});
  }

  EXPECT_EQ(TableInterpolation(document)._InterpolateSelection({5, 2}), kReloaded);

  // Rows 3 and 4 lie between the two selected ones and are filled as well; rows 1 and 6 keep their
  // 0.
  for (int row = 1; row <= 6; ++row)
    EXPECT_EQ(rowValues(document, row)[1], row >= 2 && row <= 5 ? 20 : 0) << row;
}

TEST(InterpolateSelection, WithNoRowSelectedIsNoEdit) {
  MyDocument document = tableDocument(3);
  setRow(document, kF0, {1000, 0, 2000});
  anchor(document, kF0, {1, 3});

  EXPECT_EQ(TableInterpolation(document)._InterpolateSelection({}), TableUpdate{});

  EXPECT_EQ(rowValues(document, kF0)[1], 0);
  EXPECT_FALSE(document.isDocumentEdited());
}

} // namespace
