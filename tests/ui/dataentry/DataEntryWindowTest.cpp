/*
 * Drives the data-entry window through its buttons, views and menus and checks the effect on the
 * window, the document and the undo history. Choosers decide which view has an active parameter,
 * colour wells change the document's track colours, and strokes in a view edit the table. Several
 * tests close or replace the window; it is destroyed with a delay, so they wait for a QPointer to
 * become null before going on.
 */
#include "DataEntryFixture.h"
#include "ModalWait.h"
#include "SessionChanges.h"
#include "table/TimeGridRebuild.h"
#include "ui/common/ColorWell.h"
#include "ui/dataentry/DataEntryLayout.h"
#include "ui/document/DocumentSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QMenuBar>
#include <QTest>
#include <array>
#include <string>

namespace {

// Must keep the order of the Chooser values, because the resize test turns an index in this list
// into a Chooser.
constexpr std::array<const char*, kChooserCount> kChooserNames = {
    "_F0",  "_F1",  "_F2",  "_F3",  "_F4",  "_F5", "_AV",
    "_APV", "_A1F", "_A2F", "_A3F", "_A4F", "_A5F"};

// The widget's box in the layout's terms: y up from the bottom edge the board shares with the
// window.
WindowBox boxOnBoard(const QWidget& widget) {
  // Qt counts y downwards from the top. On a board 400 high, a widget at y = 10 with height 20
  // gets 400 - 10 - 20 = 370.
  const QRect g = widget.geometry();
  return {g.x(), widget.parentWidget()->height() - g.y() - g.height(), g.width(), g.height()};
}

using DataEntryWindow = DataEntryTest;

} // namespace

TEST_F(DataEntryWindow, OpensTitledWithF0ChosenAndTheOtherViewsIdle) {
  EXPECT_EQ(entry->windowTitle(), "data entry:: " + session().displayName());
  EXPECT_EQ(litChoosers(*entry), std::vector<std::string>{"_F0"});
  EXPECT_TRUE(view("_viewF0").hasActiveParameter());
  EXPECT_FALSE(view("_viewFormants").hasActiveParameter());
  EXPECT_FALSE(view("_viewOthers").hasActiveParameter());
}

TEST_F(DataEntryWindow, OpeningAgainReplacesTheWindowAndStartsAgainWithF0) {
  // Moves away from F0 first; otherwise a choice carried over from the old window would look the
  // same as a fresh start.
  click(button("_AV"));
  ASSERT_EQ(litChoosers(*entry), std::vector<std::string>{"_AV"});
  QPointer<dataentryGraphicalController> first = entry;

  entry = openDataEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(entry, first);
  // The old window may outlive the command that replaced it, so its end is awaited before the
  // windows are counted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));
  int open = 0;
  for (QWidget* window : session().windows())
    open += qobject_cast<dataentryGraphicalController*>(window) != nullptr;
  EXPECT_EQ(open, 1);
  EXPECT_EQ(litChoosers(*entry), std::vector<std::string>{"_F0"});
  EXPECT_FALSE(view("_viewOthers").hasActiveParameter());
}

TEST_F(DataEntryWindow, ExactlyOneChooserIsOnAfterEveryClick) {
  // "_APV" comes twice on purpose: a click on the chooser that is already on must not turn it off.
  for (const char* name : {"_F3", "_A2F", "_APV", "_APV", "_F0"}) {
    click(button(name));
    EXPECT_EQ(litChoosers(*entry), std::vector<std::string>{name});
  }
}

TEST_F(DataEntryWindow, PutsEveryControlAndViewWhereTheLayoutSaysAfterEachResize) {
  for (const QSize size : {QSize(kWindowWidth, kWindowHeight), QSize(900, 601)}) {
    sizeWindow(size.width(), size.height());
    const int h = size.height();
    for (int c = 0; c < kChooserCount; ++c)
      EXPECT_EQ(boxOnBoard(button(kChooserNames[c])), chooserBox(static_cast<Chooser>(c), h))
          << kChooserNames[c] << " at height " << h;
    // In this loop entry is the number of a colour well and hides the fixture's window pointer of
    // that name.
    for (int entry = 0; entry < kColorWellCount; ++entry)
      EXPECT_EQ(boxOnBoard(button(("_colorF" + std::to_string(entry)).c_str())),
                colorWellBox(entry, h));
    EXPECT_EQ(boxOnBoard(view("_viewF0")), drawingViewBox(DrawingViewRow::F0, size.width(), h));
    EXPECT_EQ(boxOnBoard(view("_viewFormants")),
              drawingViewBox(DrawingViewRow::Formants, size.width(), h));
    EXPECT_EQ(boxOnBoard(view("_viewOthers")),
              drawingViewBox(DrawingViewRow::Amplitudes, size.width(), h));
  }
  // The F0 chooser an eighth of 400 up, A3F 84 below the top of it.
  sizeWindow(kWindowWidth, kWindowHeight);
  // Written-out numbers, 400 / 8 = 50 and 400 - 84 = 316, also notice a change in the layout
  // functions, which the loop above takes as its measure.
  EXPECT_EQ(boxOnBoard(button("_F0")).y, 50);
  EXPECT_EQ(boxOnBoard(button("_A3F")).y, 316);
}

TEST_F(DataEntryWindow, APickedColourRecolorsItsTrackAtOnceAndIsKept) {
  const RGBAColor red{1.0, 0.0, 0.0, 1.0};
  click(button("_colorF2"));
  // The click returns with the dialog still open, so the test can choose a colour and accept it as
  // a user would.
  auto* dialog = waitForModal<QColorDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->setCurrentColor(Qt::red);
  dialog->accept();

  // The colours are indexed by formant number, with 0 for F0, which has to stay black further
  // down.
  EXPECT_EQ(doc().m_ColorTracing[2], red);
  EXPECT_EQ(entry->findChild<ColorWell*>("_colorF2")->color(), red);
  // F2 (1500 Hz) lies 60 px up the 200-px formant view: y = 140.
  const RecordingCanvas formants = drawn(view("_viewFormants"));
  int redSquares = 0;
  for (const RecordingCanvas::Box& box : formants.filledRects)
    if (box.color == red) {
      EXPECT_EQ(box.r.top, 140);
      ++redSquares;
    }
  // One square for each of the 20 frames, so the whole track has changed colour, not just a part.
  EXPECT_EQ(redSquares, 20);
  EXPECT_EQ(doc().m_ColorTracing[0], RGBAColor::black());
  for (const RecordingCanvas::Box& box : drawn(view("_viewF0")).filledRects)
    EXPECT_NE(box.color, red);
}

TEST_F(DataEntryWindow, CarriesTheDocumentsUndoRedoAndPlayCommandsWithTheirRules) {
  std::vector<QString> commands;
  // The File, View, Track and Selection menus' commands are the window's own: they work on
  // its views.
  for (const QAction* item : entry->menuBar()->actions()) {
    const QMenu* menu = item->menu();
    const QString title = menu ? menu->title() : QString();
    if (!menu || title == "&File" || title == "&View" || title == "&Track" || title == "&Selection")
      continue;
    for (const QAction* action : menu->actions()) {
      commands.push_back(action->objectName());
      // Compares pointers: a shared action has one enabled state, so checking the session's action
      // below also covers the entry in this menu.
      EXPECT_EQ(action, session().action(action->objectName())) << "the session's own command";
    }
  }
  EXPECT_EQ(commands, (std::vector<QString>{
                          "undo:", "redo:", "_PlayCurrent:", "_PlayPrevious:", "_PlayAudio:"}));
  EXPECT_FALSE(session().action("_PlayAudio:")->isEnabled()) << "no model is open";
  EXPECT_FALSE(session().action("undo:")->isEnabled());

  // middleOf(2) is (600 + 300) / 20 = 45, the middle of the strip from 30 to 60. The stroke edits
  // that frame, which gives undo something to take back; 1000 is the value it returns to.
  stroke(view("_viewF0"), {{middleOf(2), 50}, {middleOf(2), 50}});
  EXPECT_TRUE(session().action("undo:")->isEnabled());
  session().action("undo:")->trigger();
  EXPECT_EQ(value(2, kF0), 1000);
}

TEST_F(DataEntryWindow, ClosesWhenTheFileSettingsLayTheTableOnAnotherGrid) {
  changeDocument(session(), [&](MyDocument& d) { d.m_dNewLengthMS = 300; });
  changeDocument(session(), [&](MyDocument& d) { d.m_nNewUpdateIntervalMS = 20; });
  changeDocument(session(), [&](MyDocument& d) { d.m_dNewSampleRate = 11025.0; });
  // The settings above are entered one by one; the rebuild is an edit of its own, and it has to
  // succeed for the window to be tested at all.
  ASSERT_TRUE(
      session().edit([&](MyDocument& d) { return TimeGridRebuild(d).saveoptionsFile(); }, "OK"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return entry.isNull(); }, 2000));
}

TEST_F(DataEntryWindow, AClosedWindowIsLeftOutOfLaterUndos) {
  // The top edge of the F0 view stands for 3000, well away from the 1000 that the undo has to
  // restore.
  stroke(view("_viewF0"), {{middleOf(3), 0}, {middleOf(3), 0}});
  ASSERT_EQ(value(3, kF0), 3000);
  entry->close();
  // The undo must run after the window is really gone, not merely hidden, as this is the case
  // under test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return entry.isNull(); }, 2000));

  main->command("undo:")->trigger();
  EXPECT_EQ(value(3, kF0), 1000);
  // Only the main window may be left in the session's list once the other has been destroyed.
  EXPECT_EQ(session().windows(), QList<QWidget*>{main.data()});
}
