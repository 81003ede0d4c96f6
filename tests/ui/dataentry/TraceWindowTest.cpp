/*
 * Checks the window for tracing over a model: which controls and views are active, what tracing
 * and entering all data write to the table, and what the views paint. The pitch track and the
 * spectrogram are computed in the background, so tests that need them wait first, while others act
 * on purpose before they arrive. Values go from the analyses or the pointer into the document's
 * table, and snapshots of its cells show what an edit, an undo or a redo changed. Painted output
 * is read back from a RecordingCanvas.
 */
#include "FrameReadout.h"
#include "SessionChanges.h"
#include "TempDir.h"
#include "TraceFixture.h"
#include "TypeIntoCell.h"
#include "cli/Cli.h"
#include "table/EnterAllData.h"
#include "table/TimeGridRebuild.h"
#include "ui/app/mainWindowController.h"
#include "ui/dataentry/DataEntryLayout.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// A widget's place on its parent as the layout gives it: y from the bottom edge up.
WindowBox boxOf(const QWidget& widget) {
  // Qt measures y down from the parent's top. In a parent 400 px high, a widget at y 10 and 20 px
  // high gets 400 - 10 - 20 = 370.
  const QRect g = widget.geometry();
  return WindowBox{g.x(), widget.parentWidget()->height() - g.y() - g.height(), g.width(),
                   g.height()};
}

namespace fs = std::filesystem;

using TraceWindow = TraceWindowTest;

std::string fileBytes(const fs::path& path) {
  // Binary mode and unformatted iterators keep the bytes as they are, which the exact file
  // comparisons need. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool drewText(const RecordingCanvas& canvas, const std::string& text) {
  return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                     [&](const RecordingCanvas::Text& t) { return t.text == text; });
}

// The frames (1 ... N) whose 4 x 4 squares the view drew in `color`, rising: the square of
// frame f lies at x = trunc((f - 1) * width / N).
std::vector<int> framesShown(const RecordingCanvas& canvas, int width, int frames,
                             const RGBAColor& color = RGBAColor::black()) {
  // A frame painted twice in one colour is listed twice, so comparing with a list of single frames
  // also finds double painting. The view must be at least as wide in pixels as there are frames,
  // or neighbours could share a left edge and one square would count for both. With 695 px and 142
  // frames, frame 7 is at 6 * 695 / 142 = 29.
  std::vector<int> shown;
  for (const RecordingCanvas::Box& box : canvas.filledRects)
    if (box.color == color && box.r.right - box.r.left == 4 && box.r.bottom - box.r.top == 4)
      for (int f = 1; f <= frames; ++f)
        if (box.r.left == (f - 1) * width / frames) shown.push_back(f);
  std::sort(shown.begin(), shown.end());
  return shown;
}

} // namespace

// The commands that work on the model: tracing, copy synthesis and the comparison with it.
class ModelCommand : public TraceWindowTest, public ::testing::WithParamInterface<const char*> {};

// The untitled document has no model while main holds the recording, so the same command is seen
// in both states. The untitled document is discarded here because TearDown does that only for
// main.
TEST_P(ModelCommand, IsOfferedOnlyForADocumentWithAModel) {
  const QString name = QString::fromLatin1(GetParam());
  mainWindowController* untitled = app.newDocument();
  ASSERT_NE(untitled, nullptr);
  untitled->validateCommands();
  EXPECT_FALSE(untitled->command(name)->isEnabled());
  main->validateCommands();
  EXPECT_TRUE(main->command(name)->isEnabled());
  untitled->session().discardChanges();
}

INSTANTIATE_TEST_SUITE_P(Commands, ModelCommand,
                         ::testing::Values("_dataentryTrace:", "_dataentryCopySynthesis:",
                                           "_analysisCompareWithModel:"));

TEST_F(TraceWindow, OpensTitledWithF0ChosenAndOnlyThePitchViewTracing) {
  ASSERT_NE(openTrace(), nullptr);
  EXPECT_EQ(trace->windowTitle(),
            "data entry by tracing over a model:: " + session().displayName());
  EXPECT_EQ(litChoosers(*trace), std::vector<std::string>{"_F0"});
  EXPECT_TRUE(trace->pitch().hasActiveParameter());
  EXPECT_FALSE(trace->spectrogram().hasActiveParameter());
  EXPECT_FALSE(trace->amplitudes().hasActiveParameter());
  EXPECT_EQ(trace->spectrogram().size(), QSize(695, 187)) << "the opening size";
}

TEST_F(TraceWindow, OpeningAgainReplacesTheWindow) {
  ASSERT_NE(openTrace(), nullptr);
  // The pointer turns null when its window is deleted. That happens later, from the event loop, so
  // the test waits for it.
  QPointer<dataentryTraceContoller> first = trace;
  ASSERT_NE(openTrace(), nullptr);
  EXPECT_NE(trace, first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));
}

// Goes from a formant to its amplitude and then to f0, so each click must also switch off a view
// that was active before it.
TEST_F(TraceWindow, AFormantLightsItsAmplitudeTooAndAnAmplitudeOnlyItself) {
  ASSERT_NE(openTrace(), nullptr);
  click(button("_F2"));
  EXPECT_EQ(litChoosers(*trace), (std::vector<std::string>{"_F2", "_A2F"}));
  EXPECT_FALSE(trace->pitch().hasActiveParameter());
  EXPECT_TRUE(trace->spectrogram().hasActiveParameter());
  EXPECT_TRUE(trace->amplitudes().hasActiveParameter());
  click(button("_A2F"));
  EXPECT_EQ(litChoosers(*trace), std::vector<std::string>{"_A2F"});
  EXPECT_FALSE(trace->spectrogram().hasActiveParameter());
  EXPECT_TRUE(trace->amplitudes().hasActiveParameter());
  click(button("_F0"));
  EXPECT_EQ(litChoosers(*trace), std::vector<std::string>{"_F0"});
  EXPECT_FALSE(trace->amplitudes().hasActiveParameter());
}

TEST_F(TraceWindow, PutsTheEnterButtonAndTheCheckBoxBetweenTheF0AndF1ChoosersAtEverySize) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  sizeAndWait(900, 601);
  // The expected places come from the layout functions for the new height; boxOf turns the real
  // geometry into the same bottom-up form.
  EXPECT_EQ(boxOf(button("_EnterAllData")), enterAllDataBox(601));
  EXPECT_EQ(boxOf(button("_ViewOldData")), viewOldDataBox(601));
  EXPECT_EQ(boxOf(trace->spectrogram()), drawingViewBox(DrawingViewRow::Formants, 900, 601));
  EXPECT_EQ(boxOf(button("_A3F")), chooserBox(Chooser::A3F, 601));
}

TEST_F(TraceWindow, EveryControlStaysVisibleAndUsableAtEverySizeFromTheOpeningOne) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  const QSize opening = trace->size();
  EXPECT_EQ(boxOf(button("_EnterAllData")).y, 99) << "where it always was at the opening size";
  for (const QSize size : {opening, QSize(900, 601), QSize(1500, 850), QSize(1920, 1150)}) {
    sizeAndWait(size.width(), size.height());
    const QWidget& board = *trace->centralWidget();
    std::vector<const QWidget*> controls;
    for (const QWidget* child : board.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && !qobject_cast<const ParameterDrawingView*>(child))
        controls.push_back(child);
    ASSERT_GE(controls.size(), 21u) << "13 choosers, 6 wells, Enter All and Old Data";
    // Pairs are tried in both orders, since a small control's middle can lie under a large one
    // without the reverse being true.
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(board.rect().contains(controls[i]->geometry()))
          << controls[i]->objectName().toStdString() << " at " << size.width() << " x "
          << size.height();
      // The amplitude choosers overlap by a few pixels by design; none hides another's middle.
      for (std::size_t j = 0; j < controls.size(); ++j)
        EXPECT_TRUE(i == j || !controls[i]->geometry().contains(controls[j]->geometry().center()))
            << controls[i]->objectName().toStdString() << " and "
            << controls[j]->objectName().toStdString() << " at " << size.width() << " x "
            << size.height();
    }
  }
}

TEST_F(TraceWindow, EntersNothingAndSaysWhyWhileFormantTrackingIsOff) {
  // Switched off before the window opens, and the analyses are awaited below, so the refusal comes
  // from the setting and not from missing results.
  changeDocument(session(), [&](MyDocument& d) { d.m_analysis.m_bSpecDrawFormantTracking = 0; });
  ASSERT_NE(openTraceAndWait(), nullptr);
  const std::vector<CellState> before = cellStates(doc());
  click(button("_EnterAllData"));
  QMessageBox* alert = alertShown();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->windowTitle(),
            "Formant tracking is not on. Automatic formants are not available");
  EXPECT_EQ(alert->text(),
            "Close this window. Use Options->Spectrogram and turn on formant tracking.");
  EXPECT_EQ(alert->buttons().front()->text(), "OK");
  dismiss(*alert);
  EXPECT_EQ(cellStates(doc()), before);
  EXPECT_FALSE(doc().canUndo());
}

TEST_F(TraceWindow, EnteringAllDataIsOneEditThatOneUndoTakesBack) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  const std::vector<CellState> before = cellStates(doc());
  const int avBefore = value(50, kAV);
  click(button("_EnterAllData"));

  const PitchTrack& pitch = *trace->pitch().track();
  ASSERT_GT(pitch.m_nFrameCount, 100);
  // f0 is held in tenths of a hertz and the track's value loses its fraction first: 123.7 Hz
  // enters as 123 * 10 = 1230. Track entries count from 0, frames from 1, and the shorter of the
  // two ends the loop.
  for (int frame = 1; frame <= std::min(frames(), pitch.m_nFrameCount); ++frame)
    ASSERT_EQ(value(frame, kF0), static_cast<int>(std::trunc(pitch.m_hdPitchFile[frame - 1])) * 10)
        << "frame " << frame;
  // 500 and 30 are the initial values, so a difference proves that the formant and its amplitude
  // were written; av must stay as it was.
  EXPECT_NE(value(95, kF1), 500) << "a formant of the vowel";
  EXPECT_NE(value(95, kA1F), 30);
  EXPECT_EQ(value(50, kAV), avBefore);
  EXPECT_EQ(doc().undoHistory().undoSteps(), 1u);
  EXPECT_TRUE(session().needsSynthesis());

  session().action("undo:")->trigger();
  EXPECT_EQ(cellStates(doc()), before);
}

TEST_F(TraceWindow, OnAFiveMillisecondTableEachFrameTakesThePitchAtItsOwnTime) {
  // The rebuild takes the new length, interval and rate from the document, so they are set first.
  // The trace window opens only afterwards, because a change of grid closes it.
  ASSERT_TRUE(session().edit([](MyDocument& document) {
    document.m_dNewLengthMS = document.getChannel(kCurrentChannel).m_dLengthMS;
    document.m_nNewUpdateIntervalMS = 5;
    document.m_dNewSampleRate = 11025.0;
    return TimeGridRebuild(document).saveoptionsFile();
  }));
  ASSERT_NE(openTraceAndWait(), nullptr);
  click(button("_EnterAllData"));

  const PitchTrack& pitch = *trace->pitch().track();
  ASSERT_EQ(pitch.m_dPitchStepSize, 10.0);
  ASSERT_EQ(frames(), 285);
  for (int frame = 1; frame <= frames(); ++frame) {
    // Frames are 5 ms apart and track entries 10 ms, so two frames share an entry: frames 1 and 2
    // use entry 0, frames 3 and 4 entry 1.
    const int pitchFrame = (frame - 1) / 2;
    if (pitchFrame >= pitch.m_nFrameCount) break;
    ASSERT_EQ(value(frame, kF0), static_cast<int>(std::trunc(pitch.m_hdPitchFile[pitchFrame])) * 10)
        << "frame " << frame;
  }
  // By time, frame 280 uses entry 279 / 2 = 139. Taking one entry per frame would run off the
  // track about halfway and leave this cell at its initial 1000.
  EXPECT_NE(value(280, kF0), 1000) << "the end of the table is entered too";
}

namespace {

enum class NextEdit { TypedValue, Stroke };

// Entering all data, then one more edit in a real window: each is one step of its own.
class EditsAfterEnteringAll : public TraceWindowTest,
                              public ::testing::WithParamInterface<NextEdit> {
protected:
  void makeNextEdit() {
    if (GetParam() == NextEdit::TypedValue) {
      // Typed keys go to the active window, so the main window has to take over from the trace
      // window first.
      main->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(main.data()));
      typeIntoCell(main->table(), kF0, 5, QStringLiteral("1234"));
      return;
    }
    click(button("_F0"));
    stroke(trace->pitch(), {{middleOf(5), 30}, {middleOf(6), 30}, {middleOf(7), 30}});
  }
};

// Three snapshots, original, entered and edited, are walked down by undo and up by redo. If both
// edits shared one step, the first undo would land on the original; the enabled states at both
// ends show that no further step exists.
TEST_P(EditsAfterEnteringAll, EachUndoTakesBackOneEditAndEachRedoBringsOneBack) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  const std::vector<CellState> before = cellStates(doc());
  click(button("_EnterAllData"));
  const std::vector<CellState> entered = cellStates(doc());
  ASSERT_NE(entered, before);
  makeNextEdit();
  const std::vector<CellState> edited = cellStates(doc());
  ASSERT_NE(edited, entered);

  QAction& undo = *session().action("undo:");
  QAction& redo = *session().action("redo:");
  undo.trigger();
  EXPECT_EQ(cellStates(doc()), entered) << "the last edit only";
  undo.trigger();
  EXPECT_EQ(cellStates(doc()), before);
  EXPECT_FALSE(undo.isEnabled());
  ASSERT_TRUE(redo.isEnabled());
  redo.trigger();
  EXPECT_EQ(cellStates(doc()), entered);
  redo.trigger();
  EXPECT_EQ(cellStates(doc()), edited);
  EXPECT_FALSE(redo.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(TraceWindow, EditsAfterEnteringAll,
                         ::testing::Values(NextEdit::TypedValue, NextEdit::Stroke),
                         [](const auto& info) {
                           return info.param == NextEdit::TypedValue ? "TypedValue" : "Stroke";
                         });

} // namespace

// Window and command line share the recording and the configuration file, and the window keeps its
// opening size, so the two saved files must agree to the last byte.
TEST_F(TraceWindow, EntersTheTableTheCommandLineTracesAtTheOpeningSize) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  click(button("_EnterAllData"));
  const TempDir dir;
  std::string reason;
  std::uint8_t written = 0;
  changeDocument(session(), [&](MyDocument& document) {
    written = document.writeSafelyToURL(dir / "window.stk", "stk", &reason);
  });
  ASSERT_EQ(written, 1) << reason;

  std::ostringstream out, err;
  ASSERT_EQ(runCli({"trace", recording().string(), (dir / "command.stk").string(), "--config",
                    doc().configurationFile.string()},
                   out, err),
            0)
      << err.str();
  EXPECT_EQ(fileBytes(dir / "window.stk"), fileBytes(dir / "command.stk"));
}

TEST_F(TraceWindow, PressedBeforeTheAnalysesArrivedItSaysSoAndChangesNothing) {
  ASSERT_NE(openTrace(), nullptr);
  // No event has been handled since the window opened: no result can have arrived.
  ASSERT_TRUE(trace->spectrogram().isComputing());
  const std::vector<CellState> before = cellStates(doc());
  // The call returns while its alert is still up, which lets the test find and dismiss it
  // afterwards.
  trace->actionEnterAllData();
  QMessageBox* alert = alertShown();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->windowTitle(), "The model is still being analysed");
  dismiss(*alert);
  EXPECT_EQ(cellStates(doc()), before);
  EXPECT_FALSE(doc().canUndo());
}

// The resize begins before a first result exists, so there is no earlier spectrogram to enter
// from. Waiting for inLiveResize lets events run, hence the second check that no run has
// completed.
TEST_F(TraceWindow, PressedWhileAResizeHoldsBackTheFirstSpectrogramItSaysSo) {
  ASSERT_NE(openTrace(), nullptr);
  trace->resize(kWindowWidth, kWindowHeight);
  ASSERT_TRUE(QTest::qWaitFor([&] { return trace->spectrogram().inLiveResize(); }, 2000));
  ASSERT_EQ(trace->spectrogram().completedRun(), nullptr);
  trace->actionEnterAllData();
  QMessageBox* alert = alertShown();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->windowTitle(), "The model is still being analysed");
  dismiss(*alert);
  EXPECT_FALSE(doc().canUndo());
}

TEST_F(TraceWindow, AModelThatCannotBeAnalysedIsReportedWhenEntering) {
  // libsamplerate converts by a factor of at most 256: 3 MHz cannot be brought to 11025 Hz. No
  // recording that opens is this fast; a model channel filled some other way could be.
  auto samples = std::make_shared<MemoryBlock>(30000 * sizeof(float));
  std::fill_n(samples->as<float>().begin(), 30000, 0.1f);
  // Replaced before the window opens, because the analyses start with it. 30000 samples at 3 MHz
  // last 10 ms, and 3000000 / 11025 is about 272, above the limit of 256.
  changeDocument(session(), [&](MyDocument& document) {
    Channels& model = document.getChannel(kModelChannel);
    model.m_hData = std::move(samples);
    model.m_dwFileLength = 30000;
    model.m_dSampleRate = 3000000.0;
    model.m_dLengthMS = 10.0;
  });
  ASSERT_NE(openTrace(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !trace->spectrogram().isComputing() && !trace->pitch().isComputing(); }, 30000));
  EXPECT_EQ(trace->spectrogram().completedRun(), nullptr);
  // Waits at the end until no modal widget is left, so the next call cannot pick up the same alert
  // and the window takes clicks again.
  const auto dismissAlertTitled = [](const char* title) {
    QMessageBox* alert = alertShown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), title);
    EXPECT_TRUE(alert->text().contains("3000000")) << alert->text().toStdString();
    EXPECT_EQ(alert->buttons().front()->text(), "Close");
    dismiss(*alert);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000));
  };
  // The failed spectrogram says so when it fails, and entering says so again.
  dismissAlertTitled("Error in drawing BMP");
  const std::vector<CellState> before = cellStates(doc());
  click(button("_EnterAllData"));
  dismissAlertTitled("Error in entering data values");
  EXPECT_EQ(cellStates(doc()), before);
}

// The undo step keeps the table itself: a frame missing from the grid stops neither the entering
// nor its undo.
TEST_F(TraceWindow, ATableMissingAFrameOfTheGridIsEnteredAndUndone) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  changeDocument(session(),
                 [](MyDocument& document) { eraseFrame(document, frameKeyOf(document, 3)); });
  // Taken with the frame already gone: undo has to return to this table, gap included.
  const std::vector<CellState> before = cellStates(doc());
  click(button("_EnterAllData"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_NE(cellStates(doc()), before);
  session().action("undo:")->trigger();
  EXPECT_EQ(cellStates(doc()), before);
}

TEST_F(TraceWindow, ADrawnAmplitudeOfNinetyIsKeptAtItsMaximumOnRelease) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  click(button("_A1F"));
  QWidget& amplitudes = trace->amplitudes();
  const QPoint top(middleOf(20), 0);
  // Press, move and release are sent one by one so the cell can be read in between. The drag
  // writes 90, the top of the scale; limiting to 87 waits for the release and reaches the cell's
  // text too.
  QTest::mousePress(&amplitudes, Qt::LeftButton, {}, top);
  QTest::mouseMove(&amplitudes, top);
  EXPECT_EQ(value(20, kA1F), 90) << "while drawing, the pointer's value";
  QTest::mouseRelease(&amplitudes, Qt::LeftButton, {}, top);
  EXPECT_EQ(value(20, kA1F), 87);
  EXPECT_EQ(frameAt(doc(), frameKeyOf(doc(), 20))[kA1F].text, "87");
}

TEST_F(TraceWindow, TracingAFormantSetsItAndItsAmplitudeFromTheSpectrogramUnderThePointer) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  sizeAndWait(kWindowWidth, kWindowHeight);
  ASSERT_EQ(trace->spectrogram().size(), QSize(600, 200));
  click(button("_F2"));
  // The middle of the 200-px view is 2500 Hz on the 5000-Hz scale: the first frame loud there.
  int frame = 1;
  // The search stops at the last frame even if none is loud enough; the check that level exceeds
  // 10 then ends the test.
  while (frame < frames() &&
         trace->spectrogram().amplitudeUnder(QPoint(middleOf(frame), 100)) <= 10)
    ++frame;
  const QPoint at(middleOf(frame), 100);
  const int level = trace->spectrogram().amplitudeUnder(at);
  ASSERT_GT(level, 10);
  stroke(trace->spectrogram(), {at, at});
  EXPECT_EQ(value(frame, kF2), 2500);
  // The amplitude is the level read under the pointer, held to a maximum of 87. It shares one undo
  // step with the formant.
  EXPECT_EQ(value(frame, kA2F), std::min(level, 87));
  EXPECT_EQ(doc().undoHistory().undoSteps(), 1u);
}

TEST_F(TraceWindow, TracingAFormantBeforeTheFirstSpectrogramArrivedSetsItsAmplitudeTo0) {
  ASSERT_NE(openTrace(), nullptr);
  ASSERT_EQ(trace->spectrogram().completedRun(), nullptr);
  click(button("_F3"));
  const QPoint at(middleOf(14), 50);
  stroke(trace->spectrogram(), {at, at});
  // With no spectrogram there is no level to read, so the amplitude becomes 0 and does not keep
  // its former value. The formant needs only the pointer: y 50 of 187 is about 3663 Hz before any
  // limiting.
  EXPECT_EQ(value(14, kA3F), 0);
  EXPECT_NE(value(14, kF3), 2500) << "the formant is traced all the same";
}

TEST_F(TraceWindow, AClickOnThePitchViewChangesNoValue) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  // A release that limited the whole table would raise the 0 of frame 4 to f0's minimum of 500,
  // turning a pause into voice.
  changeDocument(session(), [](MyDocument& document) {
    document._dataTableDictionary.setValue({3, kF0}, 6000);
    document._dataTableDictionary.setValue({4, kF0}, 0); // unvoiced, as entered from the track
  });
  // With _A2F chosen the pitch view is inactive, with _F0 it is active; the click must change
  // nothing in either state.
  for (const char* chosen : {"_A2F", "_F0"}) {
    click(button(chosen));
    QTest::mouseClick(&trace->pitch(), Qt::LeftButton, {}, {middleOf(10), 40});
    EXPECT_EQ(value(3, kF0), 6000) << chosen;
    EXPECT_EQ(value(4, kF0), 0) << chosen << ": a pause stays a pause";
    EXPECT_EQ(value(10, kF0), 1000) << chosen;
  }
  // A stroke writes back, limited, only the frames it drew.
  const int bottom = trace->pitch().height() - 1;
  // The bottom row stands for a value near 0, which the release raises to 500. Frame 3 is not part
  // of the stroke.
  stroke(trace->pitch(), {{middleOf(4), bottom}, {middleOf(4), bottom}});
  EXPECT_EQ(value(4, kF0), 500);
  EXPECT_EQ(value(3, kF0), 6000);
}

TEST_F(TraceWindow, ThePitchViewDrawsAndTracesF0OnThePitchDisplayBand) {
  // The band of 100 to 200 Hz covers the 100-px view at one hertz per pixel, so y 50 is 150 Hz,
  // stored as 1500.
  AnalysisSettings band = doc().m_analysis;
  band.m_nPitchDisplayLow = 100;
  band.m_nPitchDisplayHigh = 200;
  session().setAnalysisSettings(band);
  ASSERT_NE(openTraceAndWait(), nullptr);
  sizeAndWait(kWindowWidth, kWindowHeight);
  ASSERT_EQ(trace->pitch().height(), 100);
  // The middle of the view is 150 Hz, the top 200 Hz.
  stroke(trace->pitch(), {{middleOf(6), 50}, {middleOf(6), 50}, {middleOf(7), 0}});
  EXPECT_EQ(value(6, kF0), 1500);
  EXPECT_EQ(value(7, kF0), 2000);
  const std::vector<QPoint> shown = squares(drawnBy(trace->pitch()));
  // Frame 6 starts at 5 * 600 / 142 = 21, and its 1500 must be painted at the y where it was
  // traced. A painting scale that differed from the tracing scale would show here.
  const QPoint frame6(5 * trace->pitch().width() / frames(), 50);
  EXPECT_NE(std::find(shown.begin(), shown.end(), frame6), shown.end()) << "drawn where traced";
}

TEST_F(TraceWindow, WithoutOldDataTheViewsShowOnlyWhatWasTracedOrEnteredHere) {
  const RGBAColor kF1Colour{1.0, 0.0, 0.0, 1.0};
  changeDocument(session(), [&](MyDocument& d) { d.m_ColorTracing[1] = kF1Colour; });
  ASSERT_NE(openTraceAndWait(), nullptr);
  const int width = trace->pitch().width();
  EXPECT_EQ(framesShown(drawnBy(trace->pitch()), width, frames()).size(),
            static_cast<std::size_t>(frames()));
  // With the box cleared, the pitch view goes from empty to frame 7 alone, and after entering to
  // the voiced frames.
  click(button("_ViewOldData"));
  ASSERT_FALSE(trace->pitch()._bViewGridData());
  EXPECT_TRUE(squares(drawnBy(trace->pitch())).empty()) << "nothing traced yet";

  stroke(trace->pitch(), {{middleOf(7), 40}, {middleOf(7), 40}});
  EXPECT_EQ(framesShown(drawnBy(trace->pitch()), width, frames()), std::vector<int>{7});

  click(button("_EnterAllData"));
  // Unvoiced frames enter f0 = 0, which is not shown; nor is a formant whose amplitude is 10
  // or less, although it was entered.
  std::vector<int> voiced;
  const int entered = std::min(frames(), trace->pitch().track()->m_nFrameCount);
  for (int frame = 1; frame <= entered; ++frame)
    if (value(frame, kF0) > 0) voiced.push_back(frame);
  EXPECT_EQ(framesShown(drawnBy(trace->pitch()), width, frames()), voiced);
  std::vector<int> heard;
  for (int frame = 1; frame <= frames(); ++frame)
    if (value(frame, kA1F) >= 11 && value(frame, kF1) > 0) heard.push_back(frame);
  // Without a silent frame the next check could pass even if nothing were ever hidden.
  ASSERT_LT(heard.size(), static_cast<std::size_t>(frames())) << "some frames are silent";
  EXPECT_EQ(framesShown(drawnBy(trace->spectrogram()), width, frames(), kF1Colour), heard);
}

TEST_F(TraceWindow, TheCheckBoxRewritesOnlyTheSavedDisplayOptionOfTheConfiguration) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  const fs::path config = doc().configurationFile;
  std::string bytes = fileBytes(config);
  ASSERT_EQ(bytes.size(), 27820u);
  ASSERT_EQ(bytes[284], 1);
  ASSERT_TRUE(static_cast<QCheckBox&>(button("_ViewOldData")).isChecked());

  click(button("_ViewOldData"));
  EXPECT_EQ(doc()._bShowGridData, 0);
  // The expected copy changes in this one byte only, so a rewrite of another setting would fail
  // the comparison. The byte follows _bShowGridData from 1 to 0 and back.
  bytes[284] = 0;
  EXPECT_EQ(fileBytes(config), bytes);
  click(button("_ViewOldData"));
  EXPECT_EQ(doc()._bShowGridData, 1);
  bytes[284] = 1;
  EXPECT_EQ(fileBytes(config), bytes);
}

TEST_F(TraceWindow, AfterAnUndoThePitchTrackIsComputedAgainAndTheSpectrogramKept) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  const TraceSpectrogram* run = trace->spectrogram().completedRun();
  stroke(trace->pitch(), {{middleOf(30), 10}, {middleOf(30), 10}});
  const int drawn = value(30, kF0);
  ASSERT_NE(drawn, 1000);
  session().action("undo:")->trigger();

  // Read straight after the undo, without a wait, while the new pitch computation is still under
  // way. The spectrogram must be the same run object, not an equal one computed again.
  EXPECT_TRUE(trace->pitch().isComputing());
  EXPECT_FALSE(trace->spectrogram().isComputing());
  EXPECT_EQ(trace->spectrogram().completedRun(), run);
  // The views show the table the undo restored.
  const std::vector<int> shown =
      framesShown(drawnBy(trace->pitch()), trace->pitch().width(), frames());
  EXPECT_EQ(shown.size(), static_cast<std::size_t>(frames()));
  const RecordingCanvas canvas = drawnBy(trace->pitch());
  // Integer division comes before the subtraction, as the height of a square is truncated. Frame
  // 30 must be back at 1000, with its left edge at 29 * 695 / 142 = 141.
  const int y1000 = trace->pitch().height() - 1000 * trace->pitch().height() / 3000;
  EXPECT_TRUE(std::any_of(
      canvas.filledRects.begin(), canvas.filledRects.end(), [&](const RecordingCanvas::Box& box) {
        return box.r.left == 29 * trace->pitch().width() / frames() && box.r.top == y1000;
      }));
}

TEST_F(TraceWindow, TheAmplitudeViewShowsTheChosenAmplitudeWithItsNameAndColour) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  const RecordingCanvas idle = drawnBy(trace->amplitudes());
  EXPECT_TRUE(squares(idle).empty()) << "F0 is chosen";
  EXPECT_FALSE(drewText(idle, "A3F"));

  const RGBAColor green{0.0, 0.8, 0.0, 1.0};
  // One colour entry covers a formant and its amplitude: entry 3 paints f3 over the spectrogram
  // and a3f in the amplitude view.
  trace->chooseColor(3, green);
  EXPECT_EQ(doc().m_ColorTracing[3], green);
  click(button("_F3"));
  const RecordingCanvas shown = drawnBy(trace->amplitudes());
  EXPECT_EQ(shown.texts.back(), (RecordingCanvas::Text{"A3F", 40, 10, RGBAColor::black()}));
  EXPECT_EQ(framesShown(shown, trace->amplitudes().width(), frames(), green).size(),
            static_cast<std::size_t>(frames()));
  // F3 over the spectrogram in the same colour, where a3f (30 dB) is heard.
  EXPECT_EQ(
      framesShown(drawnBy(trace->spectrogram()), trace->spectrogram().width(), frames(), green)
          .size(),
      static_cast<std::size_t>(frames()));
}

TEST_F(TraceWindow, TheSpectrogramSaysItIsComputingUntilItsPictureArrives) {
  ASSERT_NE(openTrace(), nullptr);
  EXPECT_TRUE(drewText(drawnBy(trace->spectrogram()), "computing..."));
  ASSERT_TRUE(QTest::qWaitFor([&] { return analysed(); }, 30000));
  EXPECT_FALSE(drewText(drawnBy(trace->spectrogram()), "computing..."));
  std::vector<QSize> images;
  RecordingCanvas canvas;
  // The second argument receives the picture, so the test can count images and read their sizes;
  // exactly one, of the view's size, is expected.
  trace->spectrogram().drawRect(canvas,
                                [&](const QImage& image) { images.push_back(image.size()); });
  EXPECT_EQ(images, std::vector<QSize>{QSize(695, 187)});
}

TEST_F(TraceWindow, ResizingShowsOnlyTheOutlineUntilTheSpectrogramOfTheNewSizeArrives) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  trace->resize(kWindowWidth, kWindowHeight);
  ASSERT_TRUE(QTest::qWaitFor([&] { return trace->spectrogram().inLiveResize(); }, 2000));
  const RecordingCanvas resizing = drawnBy(trace->spectrogram());
  // The kept run still has the old size and would not match the resized view, so one filled and
  // one framed rectangle are painted, without lines.
  EXPECT_EQ(resizing.filledRects.size(), 1u);
  EXPECT_EQ(resizing.framedRects.size(), 1u);
  EXPECT_TRUE(resizing.lines.empty());
  EXPECT_EQ(trace->spectrogram().completedRun()->image.size(), QSize(695, 187))
      << "the last run is kept meanwhile";
  sizeAndWait(kWindowWidth, kWindowHeight);
  EXPECT_EQ(trace->spectrogram().completedRun()->image.size(), QSize(600, 200));
}

TEST_F(TraceWindow, ClosesWhenTheFileSettingsLayTheTableOnAnotherGrid) {
  ASSERT_NE(openTrace(), nullptr);
  // These values only wait in the document until saveoptionsFile applies them. 300 ms at 20 ms per
  // frame is another grid than 1428 ms at 10 ms, so the window closes and is deleted, which turns
  // trace null. Its analyses need not have finished by then.
  changeDocument(session(), [&](MyDocument& d) { d.m_dNewLengthMS = 300; });
  changeDocument(session(), [&](MyDocument& d) { d.m_nNewUpdateIntervalMS = 20; });
  changeDocument(session(), [&](MyDocument& d) { d.m_dNewSampleRate = 11025.0; });
  ASSERT_TRUE(
      session().edit([&](MyDocument& d) { return TimeGridRebuild(d).saveoptionsFile(); }, "OK"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return trace.isNull(); }, 2000));
}
