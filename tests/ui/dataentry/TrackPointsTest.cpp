/*
 * Drives the F0 drawing view in points mode with real key and mouse events, then compares the
 * table before and after. Ctrl+T enters the mode, clicks place points, and the table keeps its
 * values until Ctrl+Return, or a second Ctrl+T, writes the straight lines between them. Lines are
 * checked on a recorded drawing, values in the table, and a snapshot of the cells shows that one
 * undo restores everything.
 */
#include "DataEntryFixture.h"
#include "ui/document/DocumentSession.h"

#include <QAction>
#include <QTest>
#include <algorithm>
#include <vector>

namespace {

using PointEditing = DataEntryTest;

// The centre of frame f's value square at value v in the 600 x 100 F0 view (0 ... 3000).
QPointF pointAt(int frame, int value) {
  // Integer division: 1200 / 30 is 40, so frame 2 at 1200 gives (32, 62).
  return {30.0 * (frame - 1) + 2, 100.0 - value / 30 + 2};
}

// Exact comparison works because the coordinates are whole numbers; a line drawn from right to
// left would not match.
bool drewLine(const RecordingCanvas& canvas, QPointF from, QPointF to) {
  return std::any_of(canvas.lines.begin(), canvas.lines.end(), [&](const auto& line) {
    return line.x0 == from.x() && line.y0 == from.y() && line.x1 == to.x() && line.y1 == to.y();
  });
}

void click(QWidget& view, QPoint at) {
  QTest::mouseClick(&view, Qt::LeftButton, {}, at);
}

} // namespace

TEST_F(PointEditing, ThreePointsCommittedGiveTheStraightLinesAsOneUndoableEdit) {
  ParameterDrawingView& f0 = view("_viewF0");
  const std::vector<CellState> before = cellStates(doc());
  const auto withoutF0 = [&](std::vector<CellState> states) {
    for (int frame = 1; frame <= 20; ++frame)
      states = exceptCell(std::move(states), keyOf(frame), kF0);
    return states;
  };
  QTest::keySequence(entry, QKeySequence(Qt::CTRL | Qt::Key_T));
  ASSERT_TRUE(f0.inPointsMode());

  // y = 60 is 1200, y = 80 is 600; the third point is placed at frame 7 and dragged to frame 6,
  // 1800 (y = 40); a fourth is placed and deleted.
  click(f0, {middleOf(2), 60});
  click(f0, {middleOf(10), 80});
  click(f0, {middleOf(7), 10});
  // The click at y = 10 gave 2700, (100 - 10) * 30. The press lands 3 px right of and 2 px above
  // the square's centre, so a near hit must grab the point.
  const QPoint grabbed = pointAt(7, 2700).toPoint();
  QTest::mousePress(&f0, Qt::LeftButton, {}, grabbed + QPoint(3, -2));
  QTest::mouseMove(&f0, {middleOf(6), 40});
  QTest::mouseRelease(&f0, Qt::LeftButton, {}, {middleOf(6), 40});
  click(f0, {middleOf(15), 50});
  QTest::keyClick(&f0, Qt::Key_Delete);
  EXPECT_EQ(cellStates(doc()), before) << "nothing is written before the commit";

  const RecordingCanvas drawn = drawnBy(f0);
  EXPECT_TRUE(drewLine(drawn, pointAt(2, 1200), pointAt(6, 1800)));
  EXPECT_TRUE(drewLine(drawn, pointAt(6, 1800), pointAt(10, 600)));
  EXPECT_FALSE(drewLine(drawn, pointAt(10, 600), pointAt(15, 1500))) << "the deleted point";

  QTest::keySequence(entry, QKeySequence(Qt::CTRL | Qt::Key_Return));
  // Frames 2 to 6 rise by (1800 - 1200) / 4 = 150 each, frames 6 to 10 fall by 300.
  const std::vector<int> line{1200, 1350, 1500, 1650, 1800, 1500, 1200, 900, 600};
  for (int frame = 1; frame <= 20; ++frame) {
    const bool onLine = frame >= 2 && frame <= 10;
    EXPECT_EQ(value(frame, kF0), onLine ? line[frame - 2] : 1000) << "frame " << frame;
  }
  EXPECT_EQ(withoutF0(cellStates(doc())), withoutF0(before)) << "only f0 changes";

  session().action("undo:")->trigger();
  EXPECT_EQ(cellStates(doc()), before) << "one undo takes the whole commit back";
}

TEST_F(PointEditing, LeavingTheModeCommitsAndNothingActiveLeavesTheTableAlone) {
  ParameterDrawingView& f0 = view("_viewF0");
  ParameterDrawingView& others = view("_viewOthers");
  const std::vector<CellState> before = cellStates(doc());
  QTest::keySequence(entry, QKeySequence(Qt::CTRL | Qt::Key_T));
  // This view has no active track, so the click must leave no point for the commit.
  click(others, {middleOf(3), 50});
  click(f0, {middleOf(3), 60});
  click(f0, {middleOf(5), 80});
  QTest::keySequence(entry, QKeySequence(Qt::CTRL | Qt::Key_T));
  EXPECT_FALSE(f0.inPointsMode());
  EXPECT_EQ(value(3, kF0), 1200);
  EXPECT_EQ(value(4, kF0), 900);
  EXPECT_EQ(value(5, kF0), 600);
  session().action("undo:")->trigger();
  EXPECT_EQ(cellStates(doc()), before) << "the view with no active track placed nothing";
}
