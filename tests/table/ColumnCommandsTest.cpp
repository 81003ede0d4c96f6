/*
 * Builds small tables with tableDocument, runs one column command on each and compares the frames
 * left afterwards. Frames stand 10 ms apart, so an insertion's duration decides how many come in,
 * and frameTags tells old frames from new by the time each had before. Insertion reads its place
 * and duration from fields of the document and its selection from the argument, while removal
 * works from the argument alone. The parameterized cases cover where frames go; the single tests
 * cover cell contents, anchors, channel length and the calls that add nothing or throw.
 */
#include "table/ColumnCommands.h"

#include "FrameGridCheck.h"
#include "FrameReadout.h"
#include "TableDocuments.h"
#include "document/VeltranoError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Removal is expected to return this too, even when the header alone is selected and no frame
// goes.
const TableUpdate kColumnsRebuilt{.view = TableUpdate::View::Columns, .synthesize = true};

struct InsertCase {
  const char* name;
  int frames;
  int location;
  int durationMS;
  std::vector<int> selectedColumns;
  std::vector<int> tags; // the frames afterwards: original time, 0 for a new frame
};

// GoogleTest finds this overload through the namespace of its argument and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const InsertCase& c, std::ostream* out) {
  *out << c.name;
}

class Insertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(Insertion, PutsNewFramesWhereTheLocationSays) {
  const InsertCase& c = GetParam();
  MyDocument document = tableDocument(c.frames);
  // modifyColumns reads both fields when it runs, so they have to be set before the call.
  document._nindexModifyColumn = c.location;
  document._nDurationModifyColumn = c.durationMS;

  EXPECT_EQ(ColumnCommands(document).modifyColumns(c.selectedColumns), kColumnsRebuilt);

  EXPECT_THAT(frameTags(document), ElementsAreArray(c.tags));
  EXPECT_TRUE(frameGridHolds(document));
  EXPECT_TRUE(document.isDocumentEdited());
}

// Columns count from 1 behind the header at 0. The duration is divided by the 10 ms interval and
// the remainder dropped, so 25 ms gives two frames. The lowest selected column decides, whatever
// the order: {4, 2, 3} inserts behind column 2. A selected header inserts behind column 1, or
// directly behind the header when the table has no frames.
INSTANTIATE_TEST_SUITE_P(
    Locations, Insertion,
    ::testing::Values(InsertCase{"ThirtyMsAtTheBeginning", 3, 0, 30, {}, {0, 0, 0, 10, 20, 30}},
                      InsertCase{"AfterColumnTwo", 5, 1, 20, {2}, {10, 20, 0, 0, 30, 40, 50}},
                      InsertCase{
                          "AfterTheLowestSelected", 5, 1, 10, {4, 2, 3}, {10, 20, 0, 30, 40, 50}},
                      InsertCase{"HeaderColumnCountsAsOne", 3, 1, 20, {0}, {10, 0, 0, 20, 30}},
                      InsertCase{"AfterTheLastColumn", 2, 1, 10, {2}, {10, 20, 0}},
                      InsertCase{"AtTheEnd", 2, 2, 20, {1}, {10, 20, 0, 0}},
                      InsertCase{"AnyOtherCodeMeansTheEnd", 2, 7, 10, {}, {10, 20, 0}},
                      InsertCase{"PartOfAnIntervalIsDropped", 2, 0, 25, {}, {0, 0, 10, 20}},
                      InsertCase{"IntoAnEmptyTable", 0, 1, 20, {0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsertingNothing, IsNoEdit) {
  // 9 ms holds no whole interval, a negative duration asks for no frames, and the last case has no
  // column to follow. Each must leave neither an undo step nor an edited mark.
  for (const auto& [location, duration, selected] :
       {std::tuple{kAtBeginning, 9, std::vector<int>{}},
        std::tuple{kAtEnd, -30, std::vector<int>{}},
        std::tuple{kAfterSelection, 20, std::vector<int>{}}}) {
    MyDocument document = tableDocument(3);
    document._nindexModifyColumn = location;
    document._nDurationModifyColumn = duration;
    EXPECT_EQ(ColumnCommands(document).modifyColumns(selected), TableUpdate{});
    EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.canUndo());
  }
}

TEST(Insertion, AfterSelectionWithNothingSelectedChangesNothing) {
  MyDocument document = tableDocument(3);
  // The location keeps the document's initial value, and the test depends on that being
  // after-selection: 20 ms at the beginning or the end would add two frames.
  document._nDurationModifyColumn = 20;
  const FrameTable before = document._dataTableDictionary;

  EXPECT_EQ(ColumnCommands(document).modifyColumns({}), TableUpdate{});

  EXPECT_EQ(document._dataTableDictionary.size(), before.size());
  EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(Insertion, NewFramesTakeTheDefinitionsValueAndKeepOldFramesWhole) {
  MyDocument document = tableDocument(2);
  ParameterDefinition& f0 = document.getChannel(kCurrentChannel).m_Parameters[kF0];
  // The default is set apart from the definition's value of 1000 so the checks can tell which one
  // a new cell starts with: it shows 1000 and merely carries 1200.
  f0.nDefaultValue = 1200;
  document._dataTableDictionary.setAnchor(addressOf(document, "20", kF0), 1);
  changeCellRow(document, addressOf(document, "20", kAV), [](CellRow& row) {
    row._nsbgColor = {0.5, 0.5, 0.5, 1.0};
  });
  document._nindexModifyColumn = kAtBeginning;
  document._nDurationModifyColumn = 10;

  ColumnCommands(document).modifyColumns({});

  const ImageAndTextCell fresh = frameAt(document, "10")[kF0];
  EXPECT_EQ(fresh._nValue, 1000);
  EXPECT_EQ(fresh._nDefaultValue, 1200);
  EXPECT_EQ(fresh.text, "1000");
  EXPECT_EQ(fresh._nMinValue, 500);
  EXPECT_EQ(fresh._nMaxValue, 5000);
  EXPECT_EQ(fresh._strDefinition, f0.strDefinition);
  EXPECT_EQ(fresh._bAnchor, 0);
  EXPECT_EQ(fresh._nsbgColor, RGBAColor::white());
  // The new frame takes key 10 and pushes the old 20 to 30, so the anchor and colour set under 20
  // are looked up here.
  const FrameCells moved = frameAt(document, "30");
  EXPECT_EQ(moved[kF0]._bAnchor, 1);
  EXPECT_EQ(moved[kAV]._nsbgColor, (RGBAColor{0.5, 0.5, 0.5, 1.0}));
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_dLengthMS, 30.0);
}

TEST(Insertion, AnchorsMoveWithTheirFrames) {
  MyDocument document = tableDocument(5);
  anchor(document, kF1, {2, 4});
  document._nindexModifyColumn = kAfterSelection;
  document._nDurationModifyColumn = 20;

  // Two frames go in behind column 3: the anchor at 2 lies before them and stays, the one at 4
  // becomes 6.
  ColumnCommands(document).modifyColumns({3});

  EXPECT_THAT(anchoredFrames(document, kF1), ElementsAre(2, 6));
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(Insertion, TooManyFramesForTheKeysIsAMemoryErrorThatChangesNothing) {
  MyDocument document = tableDocument(3);
  document._nindexModifyColumn = kAtEnd;
  // This asks for 214748364 frames. Behind the present 30 ms the last key would be 2147483670,
  // above the 32-bit maximum of 2147483647, so the command must throw before it touches the table.
  document._nDurationModifyColumn = std::numeric_limits<std::int32_t>::max();
  try {
    ColumnCommands(document).modifyColumns({});
    FAIL() << "no error";
  } catch (const VeltranoError& error) {
    EXPECT_EQ(error.name, "Memory Error");
  }
  EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
  EXPECT_TRUE(frameGridHolds(document));
}

struct RemoveCase {
  const char* name;
  int frames;
  std::vector<int> selectedColumns;
  std::vector<int> tags;
};

void PrintTo(const RemoveCase& c, std::ostream* out) {
  *out << c.name;
}

class Removal : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(Removal, RemovesTheWholeSelectedSpan) {
  const RemoveCase& c = GetParam();
  MyDocument document = tableDocument(c.frames);

  EXPECT_EQ(ColumnCommands(document)._editRemoveColumns(c.selectedColumns), kColumnsRebuilt);

  EXPECT_THAT(frameTags(document), ElementsAreArray(c.tags));
  EXPECT_TRUE(frameGridHolds(document));
  EXPECT_TRUE(document.isDocumentEdited());
}

// The lowest and highest selected columns bound the removal: {7, 3} takes out 3 to 7. An end
// beyond the table stops at the last frame, and {0, 2} removes frames 1 and 2. The header itself
// stays, so {0} removes nothing, yet the call still counts as an edit.
INSTANTIATE_TEST_SUITE_P(
    Spans, Removal,
    ::testing::Values(RemoveCase{"OneColumn", 3, {2}, {10, 30}},
                      RemoveCase{"EverythingBetween", 8, {7, 3}, {10, 20, 80}},
                      RemoveCase{"AllFramesLeaveTheHeader", 4, {1, 2, 3, 4}, {}},
                      RemoveCase{"HeaderAloneRemovesNothing", 3, {0}, {10, 20, 30}},
                      RemoveCase{"HeaderCountsAsColumnOne", 3, {0, 2}, {30}},
                      RemoveCase{"BeyondTheLastColumn", 3, {2, 9}, {10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Removal, AnchorsOfTheOtherFramesMoveWithThem) {
  MyDocument document = tableDocument(6);
  anchor(document, kAV, {1, 3, 5});

  ColumnCommands(document)._editRemoveColumns({2, 3});

  // Frame 3 goes together with its anchor. The anchor now at 3 came from frame 5, moved down by
  // two.
  EXPECT_THAT(anchoredFrames(document, kAV), ElementsAre(1, 3));
  EXPECT_THAT(frameTags(document), ElementsAre(10, 40, 50, 60));
}

TEST(Removal, AllFramesLeaveAnEmptyDocumentOfZeroLength) {
  MyDocument document = tableDocument(2);
  ColumnCommands(document)._editRemoveColumns({1, 2});
  // The size counts the header, which remains, while m_nColumnNum counts the frames without it.
  EXPECT_EQ(document._dataTableDictionary.size(), 1);
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_nColumnNum, 0);
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_dLengthMS, 0.0);
}

TEST(Removal, WithNothingSelectedAsksForASelection) {
  MyDocument document = tableDocument(3);
  try {
    ColumnCommands(document)._editRemoveColumns({});
    FAIL() << "no error";
  } catch (const VeltranoError& error) {
    EXPECT_EQ(error.name, "No Column Selected");
    // Compared character by character, so a change to the message's wording has to be made here as
    // well.
    EXPECT_EQ(error.reason, "Select a colum or a range of clumns first.");
  }
  EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
  EXPECT_TRUE(frameGridHolds(document));
}

} // namespace
