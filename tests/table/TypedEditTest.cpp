/*
 * Checks what happens to text typed into a table cell. TypedEdit parses the text, clamps the
 * number to the row's limits, stores it in the document, and returns a TableUpdate that tells the
 * caller what to redraw, whether to synthesize, and which note to show. Two switches on the
 * current channel, m_bDoAnchor and m_bDoInterpolate, change the outcome: the first anchors the
 * typed cell, the second redraws the line between anchors. Tests of the switches set them on the
 * document before typing.
 */
#include "table/TypedEdit.h"

#include "FrameGridCheck.h"
#include "FrameReadout.h"
#include "TableDocuments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// The edit of the cell at `frame` of `parameter`'s row.
TableUpdate cellEdited(int frame, int parameter) {
  // The note keeps its default, so a caller that expects one fills it in afterwards.
  return {.view = TableUpdate::View::Cell, .cell = {frame, parameter}, .synthesize = true};
}

struct TypedCase {
  const char* typed;
  int row;
  int stored;
  const char* note; // empty: the value fitted
};

// GoogleTest finds this overload through the argument's type and uses it to name the case in its
// output; without it the struct would be shown as raw bytes.
void PrintTo(const TypedCase& c, std::ostream* out) {
  *out << '"' << c.typed << '"';
}

class TypedValue : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedValue, IsClampedIntoTheCellsLimitsAndTheNoteSaysSo) {
  const TypedCase& c = GetParam();
  MyDocument document = tableDocument(3);

  // The whole update is compared, so a clamped value must still ask for a redraw of just its cell
  // and for a synthesis.
  TableUpdate expected = cellEdited(2, c.row);
  expected.note = c.note;
  EXPECT_EQ(TypedEdit(document).setObjectValue(c.typed, {2, c.row}), expected);

  // Frame 2 is read back under the label "20". Number and text are checked separately because the
  // cell stores both, and they must agree.
  const ImageAndTextCell cell = frameAt(document, "20")[c.row];
  EXPECT_EQ(cell._nValue, c.stored);
  EXPECT_EQ(cell.text, std::to_string(c.stored));
  EXPECT_EQ(cell._bAnchor, 0);
  EXPECT_TRUE(frameGridHolds(document));
}

// Surrounding blanks are accepted. A number too large for an int first saturates at 2147483647 and
// is then clamped, which is why the f1 note quotes that number and not the typed digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedValue,
    ::testing::Values(TypedCase{"6000", kF0, 5000,
                                "f0 is kept within 500 ... 5000 (0.1 Hz): 6000 became 5000"},
                      TypedCase{"1234", kF0, 1234, ""}, TypedCase{" 42 ", kAV, 42, ""},
                      TypedCase{"-7", kAV, 0, "av is kept within 0 ... 87 (dB): -7 became 0"},
                      TypedCase{"99999999999", kF1, 1300,
                                "f1 is kept within 200 ... 1300 (Hz): 2147483647 became 1300"}));

TEST(TypedEdit, TextThatIsNotAWholeNumberIsRefusedAndTheCellKeepsItsValue) {
  // Blanks around a number are fine, but anything left after the digits refuses the whole text:
  // "25ms" does not become 25, nor "1.5" become 1.
  for (const char* typed : {"abc", "25ms", "1.5", "", " 42 dB"}) {
    MyDocument document = tableDocument(3);
    const TableUpdate update = TypedEdit(document).setObjectValue(typed, {2, kF0});
    // View and note are checked one by one because a refusal carries a note, unlike the empty
    // update of an edit that changes nothing.
    EXPECT_EQ(update.view, TableUpdate::View::Unchanged) << typed;
    EXPECT_EQ(update.note, "\"" + std::string(typed) + "\" is not a whole number: f0 keeps 1000");
    EXPECT_EQ(frameAt(document, "20")[kF0]._nValue, 1000);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.canUndo());
  }
}

TEST(TypedEdit, TheValueAlreadyShownChangesNothing) {
  MyDocument document = tableDocument(3);
  // f0 starts at 1000 in this table. The comparison is made on the parsed number, so " +1000 "
  // counts as the same value too and leaves the document unedited.
  EXPECT_EQ(TypedEdit(document).setObjectValue("1000", {1, kF0}), TableUpdate{});
  EXPECT_EQ(TypedEdit(document).setObjectValue(" +1000 ", {1, kF0}), TableUpdate{});
  EXPECT_FALSE(document.isDocumentEdited());
}

TEST(TypedEdit, TheHeaderColumnTakesNoValues) {
  MyDocument document = tableDocument(3);
  // Frame 0 is the header column. The text is a valid number within av's range, so it is the
  // column that turns it away, without a note.
  EXPECT_EQ(TypedEdit(document).setObjectValue("7", {0, kAV}), TableUpdate{});
  EXPECT_EQ(frameAt(document, "0")[kAV].text, "0");
}

TEST(TypedEdit, AnchorSwitchMakesTheCellAnAnchor) {
  MyDocument document = tableDocument(3);
  document.getChannel(kCurrentChannel).m_bDoAnchor = 1;
  TypedEdit(document).setObjectValue("70", {2, kAV});
  EXPECT_THAT(anchoredFrames(document, kAV), ElementsAre(2));
}

TEST(TypedEdit, InterpolateSwitchRedrawsTheLineOverAnUnanchoredValue) {
  MyDocument document = tableDocument(3);
  setRow(document, kF0, {1000, 1000, 2000});
  anchor(document, kF0, {1, 3});
  document.getChannel(kCurrentChannel).m_bDoInterpolate = 1;

  // The typed 4000 is not an anchor, so the line from 1000 at frame 1 to 2000 at frame 3 replaces
  // it with 1500. More than the typed cell may change, hence Reload instead of Cell.
  EXPECT_EQ(TypedEdit(document).setObjectValue("4000", {2, kF0}),
            (TableUpdate{.view = TableUpdate::View::Reload, .synthesize = true}));

  EXPECT_THAT(rowValues(document, kF0), ElementsAre(1000, 1500, 2000));
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(TypedEdit, BothSwitchesSplitTheStretchAtTheTypedValue) {
  MyDocument document = tableDocument(5);
  setRow(document, kF0, {1000, 1000, 1000, 1000, 2000});
  anchor(document, kF0, {1, 5});
  Channels& channel = document.getChannel(kCurrentChannel);
  channel.m_bDoInterpolate = 1;
  channel.m_bDoAnchor = 1;

  // Frame 3 becomes an anchor first and then bounds two lines: frame 2 gets (1000 + 3000) / 2 =
  // 2000 and frame 4 gets (3000 + 2000) / 2 = 2500. Interpolating before anchoring would wipe out
  // the typed value.
  TypedEdit(document).setObjectValue("3000", {3, kF0});

  EXPECT_THAT(rowValues(document, kF0), ElementsAre(1000, 2000, 3000, 2500, 2000));
  EXPECT_THAT(anchoredFrames(document, kF0), ElementsAre(1, 3, 5));
}

} // namespace
