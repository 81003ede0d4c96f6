/*
 * Checks reading, replacing and clamping the cells of table rows, and setting and clearing
 * anchors. The tests build a document with tableDocument(), act through a TableRows or
 * TableAnchors made over that same document, and read the cells back with the shared helpers.
 * Frames are columns 1 to N, since column 0 holds the parameter names. Range checks and anchor
 * changes are expected to leave the document unedited.
 */
#include "FrameGridCheck.h"
#include "FrameReadout.h"
#include "TableDocuments.h"
#include "document/VeltranoError.h"
#include "table/TableAnchors.h"
#include "table/TableRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(TableRows, RowCellsArrayHandsOutTheCellsThemselvesInColumnOrder) {
  MyDocument document = tableDocument(3, 20);
  const std::vector<CellAddress> cells = TableRows(document).rowCellsArray(kTagRow);
  ASSERT_EQ(cells.size(), 3u);
  // Frames 20 ms apart have the keys "20", "40" and "60". The header is not handed out, so index 2
  // is the frame tagged 60.
  EXPECT_EQ(document._dataTableDictionary.value(cells[2]), 60);
  document._dataTableDictionary.setValue(cells[0], 7);
  EXPECT_EQ(frameAt(document, "20")[kTagRow]._nValue, 7);
}

TEST(TableRows, ReplaceCellAtStoresUnderTheColumnsKey) {
  MyDocument document = tableDocument(3, 20);
  // The copy still carries its old text, so reading back "42" shows that replacing a cell makes
  // the text again from _nValue.
  ImageAndTextCell cell = frameAt(document, "20")[kAV];
  cell._nValue = 42;
  cell._nMaxValue = 50;
  TableRows(document).replaceCellAt(cell, {2, kAV});
  EXPECT_EQ(frameAt(document, "40")[kAV].text, "42");
  EXPECT_EQ(frameAt(document, "40")[kAV]._nMaxValue, 50);
  EXPECT_NE(frameAt(document, "60")[kAV]._nMaxValue, 50);
  EXPECT_EQ(rowValues(document, kAV), (std::vector<int>{60, 42, 60}));
}

TEST(TableRows, PositionsOutsideTheTableAreErrorsNotCrashes) {
  MyDocument document = tableDocument(3);
  TableRows rows(document);
  EXPECT_THROW(rows.rowCellsArray(kParameterCount), VeltranoError);
  EXPECT_THROW(rows.rowCellsArray(-2), VeltranoError);
  // Three frames end at column 3, which makes 4 the first column past the table.
  EXPECT_THROW(rows.replaceCellAt({}, {4, kAV}), VeltranoError);
  EXPECT_THROW(rows.replaceCellAt({}, {-1, kAV}), VeltranoError);
  EXPECT_THROW(rows.checkDataRange(kParameterCount), VeltranoError);
}

TEST(CheckDataRange, ClampsEveryFrameOfTheRowAndTheMinimumWinsOverCrossedLimits) {
  MyDocument document = tableDocument(4);
  setRow(document, kF0, {9000, -3, 500, 5000});
  setRow(document, kAV, {70, 10, 120, 100});
  document._dataTableDictionary.changeRows([](CellRows& rows) {
    rows[kAV]._nMinValue = 100; // crossed: above the maximum
    rows[kAV]._nMaxValue = 50;
  });
  TableRows rows(document);

  rows.checkDataRange(kF0);
  rows.checkDataRange(kAV);

  // 9000 drops to 5000 and -3 rises to 500, while 500 and 5000 stay because both limits belong to
  // the range.
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(5000, 500, 500, 5000));
  // With crossed limits the maximum applies first: 120 falls to 50, then the minimum lifts it to
  // 100. The other order would leave 50.
  EXPECT_THAT(rowValues(document, kAV), ElementsAre(100, 100, 100, 100));
  EXPECT_TRUE(frameGridHolds(document));
  EXPECT_FALSE(document.isDocumentEdited());
}

TEST(CheckDataRange, NoRowChangesNothing) {
  MyDocument document = tableDocument(2);
  setRow(document, kF0, {9000, 1});
  TableRows(document).checkDataRange(-1);
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(9000, 1));
}

TEST(ClickedAnchor, ReachesOnlyFrameCellsOfShownRows) {
  MyDocument document = tableDocument(3);
  TableAnchors anchors(document);

  EXPECT_TRUE(anchors.addAnchor({2, kF1}));
  EXPECT_FALSE(anchors.addAnchor({0, kF1})); // the "param" column
  EXPECT_FALSE(anchors.addAnchor({2, kF8})); // hidden
  EXPECT_FALSE(anchors.addAnchor({2, -1}));  // no row was clicked
  EXPECT_FALSE(anchors.addAnchor({4, kF1})); // past the last column
  EXPECT_THAT(anchoredFrames(document, kF1), ElementsAre(2));
  EXPECT_THAT(anchoredFrames(document, kF8), IsEmpty());
  EXPECT_EQ(frameAt(document, "0")[kF1]._bAnchor, 0);

  EXPECT_TRUE(anchors.removeAnchor({2, kF1}));
  EXPECT_THAT(anchoredFrames(document, kF1), IsEmpty());
  EXPECT_FALSE(document.isDocumentEdited());
}

TEST(ClickedAnchor, HiddenRowsKeepTheirAnchors) {
  MyDocument document = tableDocument(3);
  // The helper can anchor a hidden row, which a click cannot.
  anchor(document, kF8, {1});
  EXPECT_FALSE(TableAnchors(document).removeAnchor({1, kF8}));
  EXPECT_THAT(anchoredFrames(document, kF8), ElementsAre(1));
}

TEST(RemoveAnchors, SelectionClearsEveryRowOfTheSpanAndAllClearsTheTable) {
  MyDocument document = tableDocument(3);
  for (int row = 0; row < kParameterCount; ++row)
    anchor(document, row, {1, 3});
  TableAnchors anchors(document);
  const TableUpdate kReload{.view = TableUpdate::View::Reload};

  // Rows 4 and 2 are given out of order and row 3 not at all, yet the whole span from 2 to 4 is
  // cleared.
  EXPECT_EQ(anchors._anchorRemoveSelection({4, 2}), kReload);
  for (int row = 0; row < kParameterCount; ++row)
    EXPECT_EQ(anchoredFrames(document, row).size(), row >= 2 && row <= 4 ? 0u : 2u) << row;

  EXPECT_EQ(anchors._anchorRemoveAll(), kReload);
  for (int row = 0; row < kParameterCount; ++row)
    EXPECT_THAT(anchoredFrames(document, row), IsEmpty()) << row;
  EXPECT_FALSE(document.isDocumentEdited());
  EXPECT_TRUE(frameGridHolds(document));
}

} // namespace
