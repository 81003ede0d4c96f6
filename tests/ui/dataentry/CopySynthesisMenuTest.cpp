/*
 * Starts copy synthesis from the main window's command and follows it to each of its ends:
 * finished, stopped by the button, or cut off by closing the document. The visible progress dialog
 * serves as the sign that a run is going on, and snapshots of the table's cells show whether it
 * was changed.
 */
#include "CellStates.h"
#include "TraceFixture.h"
#include "ui/dataentry/CopySynthesisProgress.h"
#include "ui/document/DocumentSession.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

// An upper limit only; the waits end as soon as the dialog is gone.
constexpr int kRunWaitMS = 30000;

using CopySynthesisMenu = TraceWindowTest;

// Skips hidden dialogs, so null also means that a dialog still in the list has closed.
CopySynthesisProgress* openDialog(DocumentSession& session) {
  for (QWidget* window : session.windows())
    if (auto* found = qobject_cast<CopySynthesisProgress*>(window))
      if (found->isVisible()) return found;
  return nullptr;
}

TEST_F(CopySynthesisMenu, FillsTheTableInOneEditThatOneUndoTakesBack) {
  const std::vector<CellState> before = cellStates(doc());
  main->command(QStringLiteral("_dataentryCopySynthesis:"))->trigger();
  ASSERT_NE(openDialog(session()), nullptr) << "the progress shows while it runs";
  ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog(session()) == nullptr; }, kRunWaitMS));

  int voiced = 0;
  for (int frame = 1; frame <= frames(); ++frame) {
    // The parameter numbers run downwards, so p + 1 is the next lower formant: kF2 checks F1 < F2,
    // and kF5 checks F4 < F5.
    for (const int p : {kF2, kF3, kF4, kF5})
      ASSERT_LT(value(frame, p + 1), value(frame, p)) << "frame " << frame; // f1 < f2 < ...
    // Adds 1 for a frame with some voicing. The recording must come out as partly voiced: over a
    // quarter of the frames, but not all.
    voiced += value(frame, kAV) > 0;
  }
  EXPECT_GT(voiced, frames() / 4);
  EXPECT_LT(voiced, frames());
  EXPECT_EQ(doc().undoHistory().undoSteps(), 1u);
  EXPECT_TRUE(session().needsSynthesis());

  session().action("undo:")->trigger();
  EXPECT_EQ(cellStates(doc()), before);
}

TEST_F(CopySynthesisMenu, StopLeavesTheTableAsItWas) {
  const std::vector<CellState> before = cellStates(doc());
  main->command(QStringLiteral("_dataentryCopySynthesis:"))->trigger();
  CopySynthesisProgress* dialog = openDialog(session());
  ASSERT_NE(dialog, nullptr);
  QPushButton* stop = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("Stop")) stop = button;
  ASSERT_NE(stop, nullptr);
  // The click comes before the run's result can arrive: that is handed over by the event loop.
  QTest::mouseClick(stop, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog(session()) == nullptr; }, kRunWaitMS));
  // Goes on processing events for a while, so that a result arriving after the stop would show in
  // the table.
  QTest::qWait(200);
  EXPECT_EQ(cellStates(doc()), before);
  EXPECT_EQ(doc().undoHistory().undoSteps(), 0u);
}

TEST_F(CopySynthesisMenu, ClosingTheDocumentStopsTheRun) {
  main->command(QStringLiteral("_dataentryCopySynthesis:"))->trigger();
  ASSERT_NE(openDialog(session()), nullptr);
  QPointer<CopySynthesisProgress> dialog = openDialog(session());
  session().discardChanges();
  main->close();
  // Objects released with deleteLater() go only when this event is delivered, which is forced
  // here. The dialog may then be destroyed or merely hidden.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

} // namespace
