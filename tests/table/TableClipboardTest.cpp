/*
 * Checks copying a block of cells as text and pasting text back into the table. Copied text has
 * one line per row and one tab between frames; pasted text is laid out the same way from a
 * top-left cell, and each field follows the rules for typed values. A paste that reaches cells is
 * one undo step with a note on what was not taken as written, and one that reaches none changes
 * nothing.
 */
#include "table/TableClipboard.h"

#include "FrameGridCheck.h"
#include "TableDocuments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

TEST(TableClipboard, CopiesRowsOfFramesAsTabSeparatedLines) {
  MyDocument document = tableDocument(4);
  setRow(document, kF1, {500, 510, 520, 530});
  setRow(document, kF2, {1500, 1510, 1520, 1530});
  EXPECT_EQ(copiedCells(document, {kF2, kF1}, {2, 3}), "1510\t1520\n510\t520\n");
  // Both ends of the column span count, but only columns 1 to 4 hold frames, so four values come
  // out of 0 to 9.
  EXPECT_EQ(copiedCells(document, {kF1, kF1}, {0, 9}), "500\t510\t520\t530\n")
      << "the names column and places past the table are left out";
}

TEST(TableClipboard, PasteGoesThroughTheTypedRulesAsOneUndoStep) {
  MyDocument document = tableDocument(4);
  document.getChannel(kCurrentChannel).m_bDoAnchor = 1;
  // Rows f2 and f1 are neighbours, f2 first.
  const TableUpdate update = pasteCells(document, "600\t1600\r\nabc\t1400\t700\t800\n", {2, kF2});
  EXPECT_EQ(update.view, TableUpdate::View::Reload);
  EXPECT_TRUE(update.synthesize);
  EXPECT_EQ(update.note, "1 pasted field is not a whole number: those cells keep their values; "
                         "1 pasted value was kept within the parameter's range");
  EXPECT_THAT(rowValues(document, kF2), ElementsAre(1500, 600, 1600, 1500));
  // From column 2, "abc" leaves 500 in place, 1400 is clamped to 1300, 700 lands in frame 4, and
  // 800 would need a fifth frame.
  EXPECT_THAT(rowValues(document, kF1), ElementsAre(500, 500, 1300, 700))
      << "the field past the last frame is left out";
  EXPECT_THAT(anchoredFrames(document, kF2), ElementsAre(2, 3));
  // Only cells that took a value become anchors, so frame 2, where "abc" was refused, stays
  // without one.
  EXPECT_THAT(anchoredFrames(document, kF1), ElementsAre(3, 4));
  EXPECT_EQ(document.undoHistory().undoSteps(), 1u);
  EXPECT_TRUE(frameGridHolds(document));

  document.doUndo();
  EXPECT_THAT(rowValues(document, kF1), ElementsAre(500, 500, 500, 500));
  EXPECT_THAT(rowValues(document, kF2), ElementsAre(1500, 1500, 1500, 1500));
}

TEST(TableClipboard, APasteThatReachesNoCellIsNoEdit) {
  MyDocument document = tableDocument(2);
  // In turn: no text, only empty fields, a column past the two frames, the names column, and a row
  // past the last parameter.
  for (const auto& [text, at] :
       {std::pair{"", CellAddress{1, kF0}}, std::pair{"\t\t\n", CellAddress{1, kF0}},
        std::pair{"100", CellAddress{3, kF0}}, std::pair{"100", CellAddress{0, kF0}},
        std::pair{"100", CellAddress{1, kParameterCount}}}) {
    EXPECT_EQ(pasteCells(document, text, at), TableUpdate{}) << text;
    EXPECT_FALSE(document.isDocumentEdited());
  }
}
