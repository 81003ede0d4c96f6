/*
 * Simulates mouse input over the drawing views of the data entry window and checks the table, the
 * undo history and what the views paint. A pointer position becomes a frame and a value in the
 * document's table, and the value is limited to its parameter's range on release. Snapshots of the
 * cells from before and after a stroke reveal unintended writes. The chooser clicked decides which
 * parameter a view draws, if any. Edits made through the session must show in the views and
 * survive later strokes.
 */
#include "DataEntryFixture.h"
#include "FrameReadout.h"
#include "ModalWait.h"
#include "SessionChanges.h"
#include "table/ColumnCommands.h"
#include "table/TableInterpolation.h"
#include "table/TypedEdit.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

using DrawingViews = DataEntryTest;

// The F0 view is 600 x 100 over 20 frames; its scale reaches 3000 (300 Hz) at the top. (The
// test tool takes the point (0, 0) for the view's centre.)
struct PointerCase {
  int x;
  int y;
  int frame;
  int value;
};

void PrintTo(const PointerCase& c, std::ostream* out) {
  *out << "(" << c.x << ", " << c.y << ")";
}

class PointerInTheF0View : public DataEntryTest,
                           public ::testing::WithParamInterface<PointerCase> {};

// Strips are 600 / 20 = 30 px wide, so x 95 falls in frame 95 / 30 + 1 = 4, and y 50 gives (100 -
// 50) * 3000 / 100 = 1500. The point is passed twice because a press alone draws nothing.
TEST_P(PointerInTheF0View, WritesTheFrameUnderItAndSelectsItsColumn) {
  const PointerCase& c = GetParam();
  const std::vector<CellState> before = cellStates(doc());
  stroke(view("_viewF0"), {{c.x, c.y}, {c.x, c.y}});

  EXPECT_EQ(value(c.frame, kF0), c.value);
  EXPECT_EQ(table().selectedColumnIndexes(), std::vector<int>{c.frame});
  const std::string drawnKey = keyOf(c.frame);
  // Leaves the drawn cell out on both sides, so a write to a neighbouring frame or another
  // parameter fails the test.
  EXPECT_EQ(exceptCell(cellStates(doc()), drawnKey, kF0), exceptCell(before, drawnKey, kF0));
}

INSTANTIATE_TEST_SUITE_P(Pointer, PointerInTheF0View,
                         ::testing::Values(PointerCase{95, 50, 4, 1500},
                                           PointerCase{599, 50, 20, 1500},
                                           PointerCase{1, 0, 1, 3000}, PointerCase{0, 25, 1, 2250},
                                           // 3 Hz, limited to f0's minimum on release
                                           PointerCase{0, 99, 1, 500}));

} // namespace

TEST_F(DrawingViews, MovingThePointerWithoutAButtonSelectsItsFrameInTheMainTable) {
  QWidget& f0 = view("_viewF0");
  // A move to where the pointer already is (an earlier run's last move) is no move at all.
  QTest::mouseMove(entry->windowHandle(), f0.mapTo(entry, QPoint(middleOf(3), 60)));
  // The event goes to the top-level window, so the view's point is mapped to window coordinates
  // first.
  QTest::mouseMove(entry->windowHandle(), f0.mapTo(entry, QPoint(middleOf(7), 40)));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return table().selectedColumnIndexes() == std::vector{7}; }, 2000));
  EXPECT_FALSE(doc().canUndo()) << "moving draws nothing";
}

TEST_F(DrawingViews, AQuickStrokeChangesOnlyTheFramesOfItsDragEvents) {
  // The drags at x 10, 300 and 590 hit frames 1, 11 and 20 (300 / 30 + 1 = 11). Frames the pointer
  // jumped over are not filled in.
  stroke(view("_viewF0"), {{0, 50}, {10, 50}, {300, 50}, {590, 50}});
  std::vector<int> changed;
  for (int frame = 1; frame <= 20; ++frame)
    if (value(frame, kF0) != 1000) changed.push_back(frame);
  EXPECT_EQ(changed, (std::vector<int>{1, 11, 20}));
  EXPECT_EQ(value(11, kF0), 1500);
  EXPECT_EQ(frameAt(doc(), keyOf(11))[kF0].text, "1500");
}

// The press at (5, 50) is no sample; only moves inside the view add one, and they disappear on
// release.
TEST_F(DrawingViews, TheStrokeInProgressShowsItsPointerSamplesInTheTracksColour) {
  const RGBAColor blue{0.0, 0.0, 1.0, 1.0};
  entry->chooseColor(0, blue);
  QWidget& f0 = view("_viewF0");
  QTest::mousePress(&f0, Qt::LeftButton, {}, {5, 50});
  QTest::mouseMove(&f0, {10, 40});
  QTest::mouseMove(&f0, {300, 60});
  QTest::mouseMove(&f0, {300, 160}); // below the view: not a sample
  // Repaints the view at each call. The width of one pixel is what tells samples from other ovals.
  const auto samples = [&] {
    std::vector<OvalBox> points;
    for (const RecordingCanvas::Ovals& path : drawn(view("_viewF0")).ovals)
      if (path.boxes.front().width == 1.0) {
        EXPECT_EQ(path.stroke, blue);
        points.insert(points.end(), path.boxes.begin(), path.boxes.end());
      }
    return points;
  };
  EXPECT_EQ(samples(), (std::vector<OvalBox>{{10, 40, 1, 1}, {300, 60, 1, 1}}));
  QTest::mouseRelease(&f0, Qt::LeftButton, {}, {300, 160});
  EXPECT_TRUE(samples().empty());
}

// The undo step is recorded at the press, before anything is drawn, so a plain click marks the
// document edited and due for synthesis although no cell differs.
TEST_F(DrawingViews, AClickWithoutDragIsOneUndoStepAndChangesNothing) {
  const std::vector<CellState> before = cellStates(doc());
  // Without this wait needsSynthesis could be true already, and the check after the click would
  // prove nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session().needsSynthesis(); }, 5000));
  QTest::mouseClick(&view("_viewF0"), Qt::LeftButton, {}, {middleOf(5), 30});
  EXPECT_EQ(doc().undoHistory().undoSteps(), 1u);
  EXPECT_TRUE(doc().isDocumentEdited());
  EXPECT_TRUE(session().needsSynthesis());
  EXPECT_EQ(cellStates(doc()), before);
}

// The count of 2 right after the second press is one step for the first stroke, now closed, and
// one for the stroke just begun. Without that split one undo would take back both frames.
TEST_F(DrawingViews, APressWhoseReleaseWasLostEndsTheStrokeBeforeItStartsTheNext) {
  QWidget& f0 = view("_viewF0");
  QTest::mousePress(&f0, Qt::LeftButton, {}, {middleOf(2), 50});
  QTest::mouseMove(&f0, {middleOf(2), 50});
  QTest::mousePress(&f0, Qt::LeftButton, {}, {middleOf(3), 20});
  EXPECT_EQ(doc().undoHistory().undoSteps(), 2u) << "the first stroke ended";
  QTest::mouseMove(&f0, {middleOf(3), 20});
  QTest::mouseRelease(&f0, Qt::LeftButton, {}, {middleOf(3), 20});

  session().action("undo:")->trigger();
  EXPECT_EQ(value(2, kF0), 1500) << "undo takes back the second stroke only";
  EXPECT_EQ(value(3, kF0), 1000);
}

namespace {

// After clicking `chooser`, a stroke over `view` draws `parameter`, or nothing at all (no
// snapshot either) where it is -1.
struct ChooserCase {
  const char* chooser;
  const char* view;
  int parameter;
};

void PrintTo(const ChooserCase& c, std::ostream* out) {
  *out << c.chooser << " in " << c.view;
}

class ChosenParameter : public DataEntryTest, public ::testing::WithParamInterface<ChooserCase> {};

// The stroke stays on one point, so an active parameter gets exactly one changed cell. Snapshots
// are compared by position, which works because a stroke alters values and keeps the set and order
// of cells.
TEST_P(ChosenParameter, IsWhatAStrokeOverTheViewDraws) {
  const ChooserCase& c = GetParam();
  click(button(c.chooser));
  ParameterDrawingView& target = view(c.view);
  const std::vector<CellState> before = cellStates(doc());
  const QPoint at(middleOf(6), 0); // the top: the view's full scale
  stroke(target, {at, at, at});

  const std::vector<CellState> after = cellStates(doc());
  std::vector<int> written;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) written.push_back(std::get<1>(after[i]));
  // A view without an active parameter must not even record the undo step that a plain click on an
  // active view makes.
  if (c.parameter < 0) {
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(doc().canUndo());
  } else {
    EXPECT_EQ(written, std::vector<int>{c.parameter});
    EXPECT_EQ(doc().undoHistory().undoSteps(), 1u);
  }
}

// A formant chooser serves two views: _F3 draws kF3 over the formants and kA3F over the
// amplitudes.
INSTANTIATE_TEST_SUITE_P(
    Choosers, ChosenParameter,
    ::testing::Values(
        ChooserCase{"_F0", "_viewF0", kF0}, ChooserCase{"_F0", "_viewFormants", -1},
        ChooserCase{"_F0", "_viewOthers", -1}, ChooserCase{"_F3", "_viewFormants", kF3},
        ChooserCase{"_F3", "_viewOthers", kA3F}, ChooserCase{"_F3", "_viewF0", -1},
        ChooserCase{"_F5", "_viewFormants", kF5}, ChooserCase{"_AV", "_viewOthers", kAV},
        ChooserCase{"_AV", "_viewFormants", -1}, ChooserCase{"_APV", "_viewOthers", kAPV},
        ChooserCase{"_A1F", "_viewOthers", kA1F}, ChooserCase{"_A5F", "_viewOthers", kA5F}));

} // namespace

// The limit lies between 10 and 11 dB: av 10 hides f0 in frame 3, av 11 keeps it in frame 4. A
// formant depends on its own amplitude in the same way, so a2f 10 hides f2 in frame 5 and leaves
// f1.
TEST_F(DrawingViews, F0AndFormantsAreShownOnlyWhereTheyAreHeard) {
  ASSERT_TRUE(session().edit(
      [&](MyDocument& d) {
        return TypedEdit(d).setObjectValue("10", {3, kAV});
      },
      "OK"));
  ASSERT_TRUE(session().edit(
      [&](MyDocument& d) {
        return TypedEdit(d).setObjectValue("11", {4, kAV});
      },
      "OK"));
  ASSERT_TRUE(session().edit(
      [&](MyDocument& d) {
        return TypedEdit(d).setObjectValue("10", {5, kA2F});
      },
      "OK"));

  // f0 1000 is 33 px up the 100-px view.
  std::vector<QPoint> f0 = squares(drawn(view("_viewF0")));
  EXPECT_EQ(f0.size(), 19u);
  EXPECT_EQ(std::count(f0.begin(), f0.end(), QPoint(60, 67)), 0) << "frame 3 is silent";
  EXPECT_EQ(std::count(f0.begin(), f0.end(), QPoint(90, 67)), 1);

  // F2 (1500 Hz) at y 140 of 200, F1 (500 Hz) at y 180.
  std::vector<QPoint> formants = squares(drawn(view("_viewFormants")));
  // Five formants in 20 frames make 100 squares, less the f2 of frame 5 at x 4 * 30 = 120.
  EXPECT_EQ(formants.size(), 99u);
  EXPECT_EQ(std::count(formants.begin(), formants.end(), QPoint(120, 140)), 0);
  EXPECT_EQ(std::count(formants.begin(), formants.end(), QPoint(120, 180)), 1);
  EXPECT_EQ(value(5, kF2), 1500) << "hidden, not lost";
}

// Frames 3 and 4 are drawn at 5000 and come down to 3000; frame 5, at y 100 of 200, is 2500 and
// stays. The message counts limited frames, so frame 3 counts once although the stroke names it
// twice.
TEST_F(DrawingViews, DrawnValuesBeyondTheRangeAreLimitedOnReleaseAndTheStatusBarSaysSo) {
  click(button("_F2"));
  // The formant view's top is 5000 Hz; f2 reaches 3000.
  stroke(view("_viewFormants"),
         {{middleOf(3), 0}, {middleOf(3), 0}, {middleOf(4), 0}, {middleOf(5), 100}});
  EXPECT_EQ(value(3, kF2), 3000);
  EXPECT_EQ(value(4, kF2), 3000);
  EXPECT_EQ(value(5, kF2), 2500) << "within the range, as drawn";
  EXPECT_EQ(frameAt(doc(), keyOf(3))[kF2].text, "3000");
  EXPECT_EQ(entry->statusBar()->currentMessage().toStdString(),
            "2 drawn values were limited to their parameters' ranges");
  stroke(view("_viewFormants"), {{middleOf(8), 0}, {middleOf(8), 0}});
  EXPECT_EQ(entry->statusBar()->currentMessage().toStdString(),
            "1 drawn value was limited to its parameter's range");
}

TEST_F(DrawingViews, TheAmplitudeViewShowsOnlyTheTrackBeingDrawnWithItsName) {
  RecordingCanvas idle = drawn(view("_viewOthers"));
  EXPECT_TRUE(squares(idle).empty());
  EXPECT_TRUE(std::none_of(idle.texts.begin(), idle.texts.end(),
                           [](const RecordingCanvas::Text& t) { return t.text == "AV"; }));

  click(button("_AV"));
  stroke(view("_viewOthers"), {{middleOf(1), 0}, {middleOf(1), 0}});
  ASSERT_EQ(value(1, kAV), 87) << "full scale, limited to av's maximum on release";
  RecordingCanvas shown = drawn(view("_viewOthers"));
  const std::vector<QPoint> av = squares(shown);
  // One square per frame, in frame order. The heights fit a 95-px view reaching 90 dB: 87 * 95 /
  // 90 truncates to 91, giving y 4, and 60 * 95 / 90 to 63, giving y 32.
  ASSERT_EQ(av.size(), 20u);
  EXPECT_EQ(av.front(), QPoint(0, 4)) << "87 dB, just below the top edge";
  EXPECT_EQ(av.back(), QPoint(570, 32)) << "60 dB";
  EXPECT_EQ(shown.texts.back(), (RecordingCanvas::Text{"AV", 40, 10, RGBAColor::black()}));
}

TEST_F(DrawingViews, ShowTheTableAsOtherEditsLeftIt) {
  ASSERT_TRUE(session().edit(
      [&](MyDocument& d) {
        return TypedEdit(d).setObjectValue("2400", {2, kF0});
      },
      "OK"));
  std::vector<QPoint> f0 = squares(drawn(view("_viewF0")));
  // 2400 * 100 / 3000 is 80 px up, hence y 20.
  EXPECT_EQ(std::count(f0.begin(), f0.end(), QPoint(30, 20)), 1);

  // The range includes both ends: 3 to 12 takes ten frames and leaves ten, so frame 2 with its
  // 2400 moves from x 30 to x 60.
  ASSERT_TRUE(session().edit(
      [&](MyDocument& d) {
        return ColumnCommands(d)._editRemoveColumns({3, 12});
      },
      "OK"));
  f0 = squares(drawn(view("_viewF0")));
  EXPECT_EQ(f0.size(), 10u);
  // Ten frames now share the 600 px.
  EXPECT_EQ(f0[1], QPoint(60, 20));
}

namespace {

// Something changes the table while the window is open; then a stroke draws frame 10 at
// 1500. Every cell the stroke did not draw keeps what the change left.
struct EarlierEditCase {
  const char* name;
  std::function<TableUpdate(MyDocument&)> change;
};

void PrintTo(const EarlierEditCase& c, std::ostream* out) {
  *out << c.name;
}

class EarlierEdit : public DataEntryTest, public ::testing::WithParamInterface<EarlierEditCase> {};

TEST_P(EarlierEdit, IsKeptByALaterStroke) {
  const EarlierEditCase& c = GetParam();
  ASSERT_TRUE(session().edit([&](MyDocument& d) { return c.change(d); }, "OK"));
  // Taken after the change, because the changed table is what the stroke must preserve.
  const std::vector<CellState> changed = cellStates(doc());
  // Looked up after the change, since removing frames alters which key stands in tenth place.
  const std::string drawnKey = keyOf(10);

  // The pointer position depends on the present count: with 15 frames left a strip is 40 px wide
  // and frame 10 begins at x 360, not 270.
  const int frames = doc().getChannel(kCurrentChannel).m_nColumnNum;
  stroke(view("_viewF0"), {{middleOf(10, frames), 50}, {middleOf(10, frames), 50}});

  EXPECT_EQ(value(10, kF0), 1500);
  EXPECT_EQ(exceptCell(cellStates(doc()), drawnKey, kF0), exceptCell(changed, drawnKey, kF0));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EarlierEdit,
    ::testing::Values(EarlierEditCase{"TypedValue",
                                      [](MyDocument& d) {
                                        return TypedEdit(d).setObjectValue("1200", {5, kF0});
                                      }},
                      EarlierEditCase{"FramesRemoved",
                                      [](MyDocument& d) {
                                        // Frames 3 ... 7 of 20 go; the stroke's frame 10 was
                                        // frame 15.
                                        return ColumnCommands(d)._editRemoveColumns({3, 7});
                                      }},
                      EarlierEditCase{"Interpolated",
                                      [](MyDocument& d) {
                                        // The three steps form one change, and only the last
                                        // call's update is returned. Both anchors must be set
                                        // before the interpolation runs.
                                        TypedEdit(d).setObjectValue("2000", {20, kF0});
                                        for (const int frame : {1, 20})
                                          d._dataTableDictionary.setAnchor({frame, kF0}, 1);
                                        return TableInterpolation(d)._InterpolateAll();
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Points 17 px apart are closer than the 30-px strips, so the stroke reaches all 20 frames. Undo
// must bring back the 1234 of the earlier edit, not the initial 1000, and redo the values as
// limited on release.
TEST_F(DrawingViews, OneStrokeThenUndoRestoresTheTableExactly) {
  ASSERT_TRUE(session().edit(
      [&](MyDocument& d) {
        return TypedEdit(d).setObjectValue("1234", {8, kF0});
      },
      "OK"));
  const std::vector<CellState> before = cellStates(doc());
  std::vector<QPoint> points;
  for (int x = 0; x < 600; x += 17)
    points.emplace_back(x, x / 6);
  stroke(view("_viewF0"), points);
  const std::vector<CellState> drawnTable = cellStates(doc());
  ASSERT_NE(drawnTable, before);

  session().action("undo:")->trigger();
  EXPECT_EQ(cellStates(doc()), before);
  session().action("redo:")->trigger();
  EXPECT_EQ(cellStates(doc()), drawnTable);
}

// The undo step keeps the table itself: a frame that goes missing during a stroke stops
// neither the stroke nor its undo.
TEST_F(DrawingViews, AFrameMissingFromTheGridStopsNeitherAStrokeNorItsUndo) {
  ParameterDrawingView& f0 = view("_viewF0");
  const std::int32_t frames = doc()._dataTableDictionary.size();
  QTest::mousePress(&f0, Qt::LeftButton, {}, {middleOf(2), 50});
  QTest::mouseMove(&f0, {middleOf(2), 50});
  // Erased between the drag and the release: the undo step already holds the frame, while the
  // release still has to finish the stroke on a table with a gap.
  changeDocument(session(), [](MyDocument& document) { eraseFrame(document, "60"); });
  QTest::mouseRelease(&f0, Qt::LeftButton, {}, {middleOf(2), 50});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(value(2, kF0), 1500);

  session().action("undo:")->trigger();
  EXPECT_EQ(value(2, kF0), 1000);
  EXPECT_EQ(doc()._dataTableDictionary.size(), frames) << "the missing frame is back";
}
