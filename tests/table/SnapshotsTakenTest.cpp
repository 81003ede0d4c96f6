/*
 * Checks how many undo steps each table operation records and what undo and redo then bring back.
 * The parameterized test runs one operation on a fresh three-frame document and compares the step
 * count, the edited flag and the frame grid. The tests after it follow single operations through
 * undo and redo, reading whole rows or the time tags to see which state came back. Anything that
 * changes no value or frame, or only touches anchors or checks ranges, is expected to record
 * nothing.
 */
#include "FrameGridCheck.h"
#include "TableDocuments.h"
#include "document/VeltranoError.h"
#include "table/ColumnCommands.h"
#include "table/TableAnchors.h"
#include "table/TableInterpolation.h"
#include "table/TableRows.h"
#include "table/TimeGridRebuild.h"
#include "table/TypedEdit.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

struct SnapshotCase {
  const char* name;
  std::function<void(MyDocument&)> operation;
  std::size_t steps; // undo steps recorded
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SnapshotCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SnapshotCase& c, std::ostream* out) {
  *out << c.name;
}

// The fixture holds no state; each case gets its own document inside the test body, so no undo
// history carries over.
class SnapshotsTaken : public ::testing::TestWithParam<SnapshotCase> {};

// Recording an undo step is what marks an edit as a change of the document; every edit is one.
TEST_P(SnapshotsTaken, AreTheOnesTheOperationTakes) {
  const SnapshotCase& c = GetParam();
  MyDocument document = tableDocument(3);
  // Pending grid settings for the Rebuild case: 50 ms at 10 ms makes five frames out of three.
  // They are set for all cases, and merely setting them must not count as an edit.
  document.m_dNewLengthMS = 50;
  document.m_nNewUpdateIntervalMS = 10;
  document.m_dNewSampleRate = 11025.0;

  c.operation(document);

  EXPECT_EQ(document.undoHistory().undoSteps(), c.steps);
  EXPECT_FALSE(document.canRedo());
  EXPECT_EQ(document.isDocumentEdited(), c.steps > 0);
  EXPECT_TRUE(frameGridHolds(document, LengthRule::AsEntered));
}

// With this setting on, a typed value also redraws the lines between anchors in its row.
void interpolateOn(MyDocument& document) {
  document.getChannel(kCurrentChannel).m_bDoInterpolate = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SnapshotsTaken,
    ::testing::Values(
        SnapshotCase{"Insert",
                     [](MyDocument& d) {
                       d._nindexModifyColumn = kAtEnd;
                       // At 10 ms a frame, 20 ms is room for two whole frames, inserted under one
                       // undo step.
                       d._nDurationModifyColumn = 20;
                       ColumnCommands(d).modifyColumns({});
                     },
                     1},
        // Commands that change nothing are no edits.
        SnapshotCase{"InsertAfterNothingSelected",
                     [](MyDocument& d) {
                       // An empty selection gives no place to insert after, so the command does
                       // nothing and does not throw.
                       d._nindexModifyColumn = kAfterSelection;
                       d._nDurationModifyColumn = 20;
                       ColumnCommands(d).modifyColumns({});
                     },
                     0},
        SnapshotCase{"InsertLessThanAFrame",
                     [](MyDocument& d) {
                       d._nindexModifyColumn = kAtEnd;
                       // 9 ms is less than one 10 ms frame, so no frame is inserted.
                       d._nDurationModifyColumn = 9;
                       ColumnCommands(d).modifyColumns({});
                     },
                     0},
        SnapshotCase{"Remove", [](MyDocument& d) { ColumnCommands(d)._editRemoveColumns({2}); }, 1},
        SnapshotCase{"RemoveWithNothingSelected",
                     [](MyDocument& d) {
                       // The exception is caught here, so the test body still goes on to check
                       // that the refused command left no undo step behind.
                       EXPECT_THROW(ColumnCommands(d)._editRemoveColumns({}), VeltranoError);
                     },
                     0},
        SnapshotCase{"InterpolateAll",
                     [](MyDocument& d) { TableInterpolation(d)._InterpolateAll(); }, 1},
        SnapshotCase{"InterpolateNoSelection",
                     [](MyDocument& d) { TableInterpolation(d)._InterpolateSelection({}); }, 0},
        SnapshotCase{"TypedValue",
                     [](MyDocument& d) {
                       // 6000 is clamped to 5000, which still differs from the 1000 shown, so the
                       // edit counts.
                       TypedEdit(d).setObjectValue("6000", {1, kF0});
                     },
                     1},
        SnapshotCase{"TypedValueAlreadyShown",
                     [](MyDocument& d) {
                       TypedEdit(d).setObjectValue("1000", {1, kF0});
                     },
                     0},
        SnapshotCase{"TypedValueWithInterpolation",
                     [](MyDocument& d) {
                       interpolateOn(d);
                       // The typed value and the interpolation that follows share one step; two
                       // would make the user undo twice for one entry.
                       TypedEdit(d).setObjectValue("6000", {1, kF0});
                     },
                     1},
        SnapshotCase{"Rebuild", [](MyDocument& d) { TimeGridRebuild(d).saveoptionsFile(); }, 1},
        SnapshotCase{"Anchors",
                     [](MyDocument& d) {
                       TableAnchors anchors(d);
                       // Four anchor operations in a row, both single and bulk, must leave the
                       // history empty.
                       anchors.addAnchor({1, kAV});
                       anchors.removeAnchor({1, kAV});
                       anchors._anchorRemoveSelection({1});
                       anchors._anchorRemoveAll();
                     },
                     0},
        SnapshotCase{"RangeCheck", [](MyDocument& d) { TableRows(d).checkDataRange(kF0); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnapshotsTaken, TypedEditUndoesToTheValueBeforeAndRedoesToTheClampedOne) {
  MyDocument document = tableDocument(3);
  TypedEdit(document).setObjectValue("6000", {2, kF0});

  document.doUndo();
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(1000, 1000, 1000));
  document.doRedo();
  // Redo restores the table as it stood after the edit, so the cell holds the clamped 5000 and not
  // the typed 6000.
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(1000, 5000, 1000));
}

TEST(SnapshotsTaken, WithInterpolationOneUndoTakesBackTheTypedValueAndItsLine) {
  MyDocument document = tableDocument(3);
  setRow(document, kF0, {1000, 1000, 2000});
  anchor(document, kF0, {1, 3});
  interpolateOn(document);
  TypedEdit(document).setObjectValue("4000", {2, kF0});
  // Frame 2 is no anchor, so the line from 1000 in frame 1 to 2000 in frame 3 replaces the typed
  // 4000 with the midpoint, 1500.
  ASSERT_THAT(rowValues(document, kF0), ElementsAre(1000, 1500, 2000));

  document.doUndo();
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(1000, 1000, 2000));
  // The helpers that prepared the row record no steps, so after one undo the history is empty.
  EXPECT_FALSE(document.canUndo());
  document.doRedo();
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(1000, 1500, 2000));
}

TEST(SnapshotsTaken, UndoBringsRemovedFramesBackAndRedoRemovesThemAgain) {
  MyDocument document = tableDocument(4);
  ColumnCommands(document)._editRemoveColumns({2, 3});
  // Tags move with their frames: 10 and 40 show that the first and last frames survived, whatever
  // keys they have now.
  ASSERT_THAT(frameTags(document), ElementsAre(10, 40));

  document.doUndo();
  EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30, 40));
  EXPECT_TRUE(frameGridHolds(document));
  document.doRedo();
  EXPECT_THAT(frameTags(document), ElementsAre(10, 40));
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(SnapshotsTaken, UndoOfTheRebuildRestoresTheOldGrid) {
  MyDocument document = tableDocument(4);
  document.m_dNewLengthMS = 100;
  document.m_nNewUpdateIntervalMS = 20;
  document.m_dNewSampleRate = 11025.0;
  TimeGridRebuild(document).saveoptionsFile();
  ASSERT_EQ(document.getChannel(kCurrentChannel).m_nUpdateIntervalMS, 20);

  document.doUndo();
  // The interval belongs to the channel and not to the frames, so undo has to restore both or the
  // keys would no longer match it.
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_nUpdateIntervalMS, 10);
  EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30, 40));
  EXPECT_TRUE(frameGridHolds(document));
}

} // namespace
