/*
 * Checks how a stroke drawn over a frame table writes its cells, limits them and fits into the
 * undo history. A stroke is built on a document with the rows it draws and, optionally, the rows
 * to limit; draw() writes a value at one frame, and finish() limits the frames drawn and returns a
 * count. The undo step exists from construction on, so finish() adds none. The parameterized suite
 * at the end changes the document between two draw() calls and checks that the stroke goes on with
 * the table as it then stands.
 */
#include "table/DrawingStroke.h"

#include "CellStates.h"
#include "FrameGridCheck.h"
#include "FrameReadout.h"
#include "TableDocuments.h"
#include "table/ColumnCommands.h"
#include "table/TableInterpolation.h"
#include "table/TypedEdit.h"

#include <climits>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using ::testing::ElementsAre;

TEST(DrawingStroke, WritesValueAndTextOfItsParametersInTheOneFrameDrawn) {
  MyDocument document = tableDocument(5);
  DrawingStroke stroke(document, {kF1, kA1F});
  stroke.draw(3, 777);

  EXPECT_THAT(rowValues(document, kF1), ElementsAre(500, 500, 777, 500, 500));
  EXPECT_THAT(rowValues(document, kA1F), ElementsAre(30, 30, 777, 30, 30));
  EXPECT_THAT(rowValues(document, kF2), ElementsAre(1500, 1500, 1500, 1500, 1500));
  EXPECT_EQ(frameAt(document, "30")[kF1].text, "777");
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(DrawingStroke, KeepsThePointersValueBeyondTheCellsLimits) {
  MyDocument document = tableDocument(2);
  // Without a second list of rows nothing is limited, so 30 stays below the minimum and 9000 stays
  // as drawn.
  DrawingStroke stroke(document, {kF0});
  stroke.draw(1, 30);   // the bottom of the view, below f0's minimum of 500
  stroke.draw(2, 9000); // above the view's full scale
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(30, 9000));
}

TEST(DrawingStroke, AFrameOutsideTheTableWritesNothing) {
  MyDocument document = tableDocument(4);
  DrawingStroke stroke(document, {kF0});
  const std::vector<CellState> before = cellStates(document);
  // Place 0 is the header; a strip left of the first or right of the last names no frame.
  for (const int frame : {0, -1, 5, INT_MIN, INT_MAX})
    stroke.draw(frame, 2000);
  EXPECT_EQ(cellStates(document), before);
}

TEST(DrawingStroke, APressAndReleaseWithoutDrawingIsOneUndoStepAndChangesNoValue) {
  MyDocument document = tableDocument(3);
  const std::vector<CellState> before = cellStates(document);
  DrawingStroke stroke(document, {kF0});
  // The constructor has already recorded the step; the same count after finish() shows that the
  // release adds no second one.
  EXPECT_EQ(document.undoHistory().undoSteps(), 1u);
  stroke.finish();
  EXPECT_EQ(document.undoHistory().undoSteps(), 1u);
  EXPECT_EQ(document.undoHistory().redoSteps(), 0u);
  EXPECT_TRUE(document.isDocumentEdited());
  EXPECT_EQ(cellStates(document), before);
}

TEST(DrawingStroke, TheReleaseLimitsOnlyTheCellsItDrewWithinTheStrokesStep) {
  MyDocument document = tableDocument(4);
  setRow(document, kA2F, {95, 40, -3, 95}); // a2f holds 0 ... 87
  setRow(document, kA3F, {95, 95, 95, 95}); // drawn over, but not limited
  setRow(document, kF0, {0, 0, 0, 0});      // unvoiced, below f0's minimum
  DrawingStroke stroke(document, {kA2F, kA3F}, {kA2F, kF0});
  // Frame 2 is drawn twice but counts once: two frames in two limited rows make the 4 that
  // finish() returns. In a2f the last value 95 becomes 87 and -5 becomes 0, while frames 1 and 4
  // keep their 95 because the stroke did not touch them.
  stroke.draw(2, 90);
  stroke.draw(3, -5);
  stroke.draw(2, 95);
  EXPECT_EQ(stroke.finish(), 4u);

  EXPECT_THAT(rowValues(document, kA2F), ElementsAre(95, 87, 0, 95));
  EXPECT_EQ(frameAt(document, "20")[kA2F].text, "87");
  EXPECT_THAT(rowValues(document, kA3F), ElementsAre(95, 95, -5, 95));
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(0, 500, 500, 0))
      << "the frames the stroke drew are limited in its limited rows";
  // Limits applied outside the stroke's step would be lost here, and the redo would show 95 and -5
  // again.
  document.doUndo();
  document.doRedo();
  EXPECT_THAT(rowValues(document, kA2F), ElementsAre(95, 87, 0, 95)) << "the redo has the limits";
}

TEST(DrawingStroke, AStrokeThatDrewNothingLimitsNothing) {
  MyDocument document = tableDocument(3);
  setRow(document, kF0, {0, 6000, 0});
  // The zeros lie below f0's minimum of 500, so limiting the whole row would change them.
  DrawingStroke stroke(document, {kF0}, {kF0});
  EXPECT_EQ(stroke.finish(), 0u);
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(0, 6000, 0));
}

TEST(DrawingStroke, UndoRestoresTheTableExactlyAndRedoBringsTheStrokeBack) {
  MyDocument document = tableDocument(6);
  anchor(document, kF0, {2, 5});
  const std::vector<CellState> before = cellStates(document);
  DrawingStroke stroke(document, {kF0});
  for (const int frame : {1, 2, 3})
    stroke.draw(frame, 1200 + frame);
  stroke.finish();
  const std::vector<CellState> drawn = cellStates(document);

  document.doUndo();
  EXPECT_EQ(cellStates(document), before);
  // One undo takes back three draw() calls, and no earlier step remains.
  EXPECT_FALSE(document.canUndo());
  document.doRedo();
  EXPECT_EQ(cellStates(document), drawn);
}

// The undo step keeps the table itself, not a file of it: a frame missing from the grid does not
// stop the stroke, and undo brings back the table as it was.
TEST(DrawingStroke, ATableMissingAFrameOfTheGridIsDrawnAndUndone) {
  MyDocument document = tableDocument(3);
  eraseFrame(document, "20");
  const std::vector<CellState> before = cellStates(document);
  DrawingStroke stroke(document, {kF0});
  stroke.draw(2, 2000);
  stroke.finish();
  // Makes sure that the stroke did write something; otherwise the comparison after the undo would
  // hold trivially.
  EXPECT_NE(cellStates(document), before);
  document.doUndo();
  EXPECT_EQ(cellStates(document), before);
}

namespace {

// One change made to the table between the two draw() calls, with the f0 row expected at the end.
struct MidStrokeCase {
  const char* name;
  std::function<void(MyDocument&)> change;
  std::vector<int> f0; // frames 1 ... N once the stroke drew 1111 at frame 1 and 2222 at 3
};

void PrintTo(const MidStrokeCase& c, std::ostream* out) {
  *out << c.name;
}

class ChangeDuringAStroke : public ::testing::TestWithParam<MidStrokeCase> {};

} // namespace

// f0 of frame k starts as 1000 + k; the stroke draws frame 1, the table changes, the stroke
// draws frame 3 of the table as it is then.
TEST_P(ChangeDuringAStroke, IsKeptWhereverTheStrokeDidNotDraw) {
  const MidStrokeCase& c = GetParam();
  MyDocument document = tableDocument(6);
  setRow(document, kF0, {1001, 1002, 1003, 1004, 1005, 1006});
  DrawingStroke stroke(document, {kF0});
  stroke.draw(1, 1111);
  c.change(document);
  stroke.draw(3, 2222);
  stroke.finish();

  EXPECT_EQ(rowValues(document, kF0), c.f0);
  EXPECT_TRUE(frameGridHolds(document));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeDuringAStroke,
    ::testing::Values(MidStrokeCase{"TypedValue",
                                    [](MyDocument& d) {
                                      TypedEdit(d).setObjectValue("1500", {5, kF0});
                                    },
                                    {1111, 1002, 2222, 1004, 1500, 1006}},
                      MidStrokeCase{"FramesRemoved",
                                    [](MyDocument& d) {
                                      // Removing frames 2 and 3 leaves 1111, 1004, 1005, 1006, so
                                      // the later draw at frame 3 replaces 1005.
                                      ColumnCommands(d)._editRemoveColumns({2, 3});
                                    },
                                    {1111, 1004, 2222, 1006}},
                      MidStrokeCase{"FramesInserted",
                                    [](MyDocument& d) {
                                      // 20 ms at a 10 ms interval inserts two frames with the
                                      // default 1000 in front. The drawn 1111 moves to frame 3,
                                      // where the second draw overwrites it with 2222.
                                      d._nindexModifyColumn = kAtBeginning;
                                      d._nDurationModifyColumn = 20;
                                      ColumnCommands(d).modifyColumns({});
                                    },
                                    {1000, 1000, 2222, 1002, 1003, 1004, 1005, 1006}},
                      MidStrokeCase{"Interpolated",
                                    [](MyDocument& d) {
                                      // From 1111 at frame 1 to 1005 at frame 5 the step is -26.5:
                                      // frame 2 gets 1084.5, cut to 1084, and frame 4 gets 1031.5,
                                      // cut to 1031. Frame 3 gets 1058 before the stroke draws
                                      // over it.
                                      anchor(d, kF0, {1, 5});
                                      TableInterpolation(d)._InterpolateAll();
                                    },
                                    {1111, 1084, 2222, 1031, 1005, 1006}},
                      MidStrokeCase{"Undone",
                                    [](MyDocument& d) { d.doUndo(); },
                                    {1001, 1002, 2222, 1004, 1005, 1006}}),
    [](const auto& info) { return std::string(info.param.name); });
