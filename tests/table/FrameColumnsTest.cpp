/*
 * Checks that a FrameColumns index finds cells by their place in the table, with the header at 0,
 * and that it notices when the table it was built from has been replaced. A stale index answers
 * nothing until refresh() reads the document again, while a value changed in place shows through
 * at once.
 */
#include "table/FrameColumns.h"

#include "FrameReadout.h"
#include "TableDocuments.h"
#include "table/ColumnCommands.h"
#include "table/TimeGridRebuild.h"

#include <gtest/gtest.h>

namespace {

// Gives -1 when the index has no value there, so a failed lookup shows as a mismatch instead of
// throwing.
int tagAt(const FrameColumns& columns, const MyDocument& document, int frame) {
  return columns.value(document, {frame, kTagRow}).value_or(-1);
}

} // namespace

TEST(FrameColumns, ReachesFramesByPlaceWithTheHeaderFirst) {
  // Five frames and the header make six places; at 20 ms a frame, place 3 is 60 ms and place 5 is
  // 100 ms.
  MyDocument document = tableDocument(5, 20);
  const FrameColumns columns(document);
  ASSERT_EQ(columns.count(), 6);
  EXPECT_EQ(columns.time(document, 0), 0);
  EXPECT_EQ(columns.time(document, 5), 100);
  EXPECT_EQ(tagAt(columns, document, 3), 60);
  EXPECT_EQ(columns.cell(document, {0, kF1})->_strName, "f1");
  for (const CellAddress outside : {CellAddress{6, kF0}, CellAddress{-1, kF0},
                                    CellAddress{1, kParameterCount}, CellAddress{1, -1}})
    EXPECT_EQ(columns.cell(document, outside), std::nullopt)
        << outside.frame << ' ' << outside.parameter;
}

TEST(FrameColumns, EveryReplacementOfTheTableMakesAnOlderIndexAnswerNothing) {
  MyDocument document = tableDocument(5);
  // Settings for the replacements below: 10 ms at an interval of 10 is one more frame, and a
  // length of 30 ms makes a grid of three.
  document._nindexModifyColumn = kAtEnd;
  document._nDurationModifyColumn = 10;
  document.m_nNewUpdateIntervalMS = 10;
  document.m_dNewLengthMS = 30;
  const std::vector<std::function<void()>> replacements = {
      [&] { ColumnCommands(document).modifyColumns({}); },
      [&] {
        ColumnCommands(document)._editRemoveColumns({1, 1});
      },
      [&] { TimeGridRebuild(document).saveoptionsFile(); },
      [&] { document.doUndo(); },
      [&] { document.buildFrameTable(); },
  };
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    FrameColumns columns(document);
    ASSERT_TRUE(columns.isCurrent(document));
    replacements[i]();
    EXPECT_FALSE(columns.isCurrent(document)) << "replacement " << i;
    EXPECT_EQ(columns.values(document, 1), nullptr) << "replacement " << i;
    EXPECT_TRUE(columns.refresh(document));
    EXPECT_NE(columns.values(document, 1), nullptr) << "replacement " << i;
    EXPECT_FALSE(columns.refresh(document)) << "nothing to read again";
  }
}

TEST(FrameColumns, EditsInPlaceKeepTheIndexCurrent) {
  MyDocument document = tableDocument(3);
  FrameColumns columns(document);
  document._dataTableDictionary.setValue(addressOf(document, "20", kTagRow), 7);
  EXPECT_TRUE(columns.isCurrent(document));
  EXPECT_EQ(tagAt(columns, document, 2), 7);
}
