/*
 * Drives FFT/LPC windows through the main window's table, menus and mouse clicks, and checks when
 * the command is enabled, how windows open and close, what they draw and when they analyse again.
 * Drawings are checked by running the view's drawRect into a RecordingCanvas and inspecting the
 * recorded frames, texts and line colours. Analyses arrive asynchronously, so a test that changes
 * the display, the table or the size has to wait before it reads the new spectra.
 */
#include "FFTLPCWindows.h"
#include "cli/Cli.h"
#include "plot/PlotPrimitives.h"
#include "plot/RecordingCanvas.h"
#include "synthesis/KlattCarryState.h"
#include "table/TypedEdit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using FFTLPCWindow = FFTLPCWindows;

// Rect lists its edges as top, left, bottom, right, so a frame filling the 790 x 324 view reads
// {0, 0, 324, 790}.
std::vector<Rect> framed(const RecordingCanvas& canvas) {
  std::vector<Rect> rects;
  for (const auto& box : canvas.framedRects)
    rects.push_back(box.r);
  return rects;
}

std::vector<std::string> texts(const RecordingCanvas& canvas) {
  std::vector<std::string> all;
  for (const auto& text : canvas.texts)
    all.push_back(text.text);
  return all;
}

bool drew(const RecordingCanvas& canvas, const std::string& text) {
  const std::vector<std::string> all = texts(canvas);
  return std::find(all.begin(), all.end(), text) != all.end();
}

RecordingCanvas drawing(const FFTLPCController& window) {
  RecordingCanvas canvas;
  window.view().drawRect(canvas);
  return canvas;
}

// Clicks a row of the display choice with the mouse.
void choose(FFTLPCController& window, int row) {
  QAbstractButton* button = window.displayChoice().button(row);
  ASSERT_NE(button, nullptr);
  // The click lands 8 pixels from the left edge at mid height, because a radio button may be wider
  // than its indicator and label.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

TEST_F(FFTLPCWindow, TheCommandIsOnlyForAColumnAboveOne) {
  openDocument();
  EXPECT_FALSE(command()->isEnabled()) << "no column selected";
  clickColumnTitle(1);
  EXPECT_FALSE(command()->isEnabled());
  clickColumnTitle(2);
  EXPECT_TRUE(command()->isEnabled());
  // Of several, the one most recently added decides.
  clickColumnTitle(5);
  // Ctrl adds column 1 to the selected column 5. Column 1 is then the latest, and the command is
  // disabled although column 5 would allow it.
  clickColumnTitle(1, true);
  EXPECT_EQ(main->table().selectedColumn(), 1);
  EXPECT_FALSE(command()->isEnabled());
  clickColumnTitle(3, true);
  EXPECT_EQ(main->table().selectedColumn(), 3);
  EXPECT_TRUE(command()->isEnabled());
}

TEST_F(FFTLPCWindow, TakesTheCurrentCellsFrameWhenNoColumnIsSelected) {
  openDocument();
  mainTable& table = main->table();
  // Clicking a body cell sets the current cell without selecting a column. Column 6 comes last on
  // purpose: it is still current when the command is triggered below.
  for (const auto& [column, enabled] : {std::pair{1, false}, std::pair{6, true}}) {
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(table.model()->index(kF1, column)).center());
    ASSERT_TRUE(table.selectedColumnIndexes().empty());
    EXPECT_EQ(command()->isEnabled(), enabled) << column;
  }
  EXPECT_FALSE(command()->statusTip().isEmpty()) << "the menu says what the command takes";
  command()->trigger();
  const QList<FFTLPCController*> open = fftlpcWindows();
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open.front()->view().column(), 6);
}

TEST_F(FFTLPCWindow, OpensOneWindowOfTheDocumentWithItsTitleSizeAndFrame) {
  openDocument();
  // QPointer turns null when its window is deleted, which lets the test see the first window go.
  QPointer<FFTLPCController> first = openFFTLPC(4);
  ASSERT_NE(first, nullptr);
  QPointer<FFTLPCController> second = openFFTLPC(7);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Deletion of the closed window is only posted, so it is delivered here explicitly before the
  // pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull()) << "the earlier window closes";
  EXPECT_EQ(fftlpcWindows(), (QList<FFTLPCController*>{second}));

  EXPECT_EQ(second->windowTitle(), "FFT/LPC:: " + session().displayName());
  EXPECT_EQ(second->centralWidget()->size(), QSize(800, 400));
  // A margin of 5 on each side leaves 800 - 10 = 790 for the width, and the spectra get one point
  // per pixel of it.
  EXPECT_EQ(second->view().geometry(), QRect(5, 5, 790, 324));
  EXPECT_EQ(second->view().column(), 7);
  const FFTLPCSpectra& spectra = second->view().spectra();
  EXPECT_EQ(spectra.points, 790);
  ASSERT_TRUE(spectra.synthesis.has_value());
  // Columns count frames from 1, so six frames of 110 samples precede frame 7, which starts at
  // sample 660.
  EXPECT_EQ(spectra.synthesis->start, 6 * 110) << "frame 7's first sample at 11025 Hz";
  EXPECT_EQ(spectra.synthesis->analysedSamples, 254);
  EXPECT_EQ(spectra.synthesis->lpcFrameSamples, 154);
}

TEST_F(FFTLPCWindow, ItsMenusOfferTheDocumentsCommandsAndClose) {
  openDocument();
  QPointer<FFTLPCController> window = openFFTLPC(3);
  ASSERT_NE(window, nullptr);
  QList<QAction*> offered;
  for (const QMenu* menu : window->menuBar()->findChildren<QMenu*>())
    offered += menu->actions();
  // The actions are compared by pointer: the menus must hold the session's own action objects, not
  // copies with the same name.
  for (const char* name : {"undo:", "redo:", "revertDocumentToSaved:", "_fileSaveAudio:",
                           "_PlayCurrent:", "_PlayPrevious:", "_PlayAudio:"})
    EXPECT_TRUE(offered.contains(session().action(QString::fromLatin1(name)))) << name;
  // Closing belongs to the window rather than the session, so this action is looked up by its
  // object name.
  const auto close = std::find_if(offered.begin(), offered.end(), [](const QAction* a) {
    return a->objectName() == QLatin1String("performClose:");
  });
  ASSERT_NE(close, offered.end());
  (*close)->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_FALSE(main.isNull()) << "the document stays open";
}

TEST_F(FFTLPCWindow, WithoutAModelTheChoiceIsHiddenAndTheSynthesisFillsTheView) {
  openDocument();
  FFTLPCController* window = openFFTLPC(3);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->displayGroup().isHidden());
  EXPECT_FALSE(window->view().spectra().model.has_value());
  const RecordingCanvas canvas = drawing(*window);
  EXPECT_EQ(framed(canvas), (std::vector<Rect>{{0, 0, 324, 790}}));
  EXPECT_FALSE(drew(canvas, "Synthesized"));
  // The built-in table is voiced: its spectrum and envelope are drawn in black and blue.
  const auto curve = [&](const RGBAColor& color) {
    return std::count_if(canvas.lines.begin(), canvas.lines.end(),
                         [&](const RecordingCanvas::Line& l) { return l.color == color; });
  };
  // A curve over 790 points has at most 789 segments between neighbours, so more than 700 means it
  // spans nearly the whole width.
  EXPECT_GT(curve(RGBAColor::black()), 700);
  EXPECT_GT(curve({0.0, 0.0, 1.0, 1.0}), 700);
}

TEST_F(FFTLPCWindow, WithAModelBothDisplaysDrawWhatTheyShouldAndTheChoiceIsRemembered) {
  openDocument(kRecording);
  // In the document 1 stands for side by side and 0 for overlay; the clicks below must write these
  // values back.
  ASSERT_EQ(document().m_analysis.m_nSidebySide, 1);
  FFTLPCController* window = openFFTLPC(40);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->displayGroup().isHidden());
  EXPECT_TRUE(window->displayChoice().button(kSideBySide)->isChecked());
  EXPECT_EQ(window->view().displayType(), kSideBySide);
  ASSERT_TRUE(window->view().spectra().model.has_value());
  const RecordingCanvas sideBySide = drawing(*window);
  // The two frames share the width equally around a gap of 20: 385 + 20 + 385 = 790.
  EXPECT_EQ(framed(sideBySide), (std::vector<Rect>{{0, 0, 324, 385}, {0, 405, 324, 790}}));
  EXPECT_TRUE(drew(sideBySide, "Synthesized"));
  EXPECT_TRUE(drew(sideBySide, "Model"));

  choose(*window, kOverlay);
  EXPECT_EQ(document().m_analysis.m_nSidebySide, 0);
  EXPECT_TRUE(window->view().isRecalculating()) << "a change of display reruns the analysis";
  waitForAnalysis(*window);
  EXPECT_EQ(window->view().displayType(), kOverlay);
  const RecordingCanvas overlay = drawing(*window);
  EXPECT_EQ(framed(overlay), (std::vector<Rect>{{0, 0, 324, 790}}));
  // Overlaid, a legend names the two.
  EXPECT_TRUE(drew(overlay, "Synthesized"));
  EXPECT_TRUE(drew(overlay, "Model"));

  // Opening another window closes the earlier one, so the first pointer must not be used from here
  // on.
  FFTLPCController* next = openFFTLPC(40);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->displayChoice().button(kOverlay)->isChecked());
  EXPECT_EQ(next->view().displayType(), kOverlay);
  choose(*next, kSideBySide);
  EXPECT_EQ(document().m_analysis.m_nSidebySide, 1);
}

// The levels of one field of the command line's output, by point.
std::vector<double> column(const std::string& csv, int field) {
  std::istringstream in(csv);
  std::string line;
  // The first line holds the headings and is skipped.
  std::getline(in, line);
  std::vector<double> values;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string value;
    // Fields count from 0, and each read overwrites the last: field 2 takes three reads and keeps
    // the third.
    for (int i = 0; i <= field; ++i)
      std::getline(fields, value, ',');
    values.push_back(std::stod(value));
  }
  return values;
}

TEST_F(FFTLPCWindow, TheCommandLineGivesTheNumbersTheWindowDrawsForTheSameFrame) {
  // Both synthesize the table from the engine's first state: this application's carry state is
  // its own, and no run came before.
  ASSERT_EQ(app.workstation().carry.carried(), KlattCarryState{});
  openDocument(kVowel);
  FFTLPCController* window = openFFTLPC(31);
  ASSERT_NE(window, nullptr);
  const FFTLPCSpectra& spectra = window->view().spectra();
  ASSERT_TRUE(spectra.synthesis && spectra.model);

  std::ostringstream out, err;
  // 790 columns match the width of the view, so both sides have the same number of points.
  ASSERT_EQ(runCli({"spectrum", kVowel, "--frame", "31", "--columns", "790"}, out, err), 0)
      << err.str();
  // The levels are compared exactly, so the printed numbers must read back as the same doubles.
  EXPECT_EQ(column(out.str(), 2), spectra.synthesis->fft.levels);
  EXPECT_EQ(column(out.str(), 3), spectra.synthesis->lpc.levels);
  EXPECT_EQ(column(out.str(), 4), spectra.model->fft.levels);
  EXPECT_EQ(column(out.str(), 5), spectra.model->lpc.levels);
}

TEST_F(FFTLPCWindow, AfterAnEditAndANewSynthesisTheCurvesFollowTheTable) {
  openDocument();
  FFTLPCController* window = openFFTLPC(5);
  ASSERT_NE(window, nullptr);
  // A copy, not a reference, since the later analysis replaces the spectra.
  const std::vector<double> before = window->view().spectra().synthesis->lpc.levels;
  const int frames = document().getChannel(kCurrentChannel).m_nColumnNum;
  // Every frame gets the same first formant, so frame 5 shows it whatever part of its neighbours
  // the analysis window covers.
  for (int frame = 1; frame <= frames; ++frame)
    ASSERT_TRUE(session().edit(
        [&](MyDocument& d) {
          return TypedEdit(d).setObjectValue("300", {frame, kF1});
        },
        "OK"));
  EXPECT_EQ(window->view().spectra().synthesis->lpc.levels, before) << "not synthesized yet";

  bool synthesized = false;
  // The edits alone leave the old signal in place; this call starts a synthesis and runs the
  // callback once the signal is current.
  session().makeCurrentSignal([&] { synthesized = true; }); // what a play does first
  ASSERT_TRUE(QTest::qWaitFor([&] { return synthesized; }, 5000));
  EXPECT_TRUE(window->view().isRecalculating());
  waitForAnalysis(*window);
  const std::vector<double>& after = window->view().spectra().synthesis->lpc.levels;
  EXPECT_NE(after, before);
  // The first formant moved down to 300 Hz: the envelope's first peak with it.
  const auto firstPeak = [](const std::vector<double>& e) {
    // The end points cannot be peaks, as they lack a neighbour. A flat top counts at its left
    // edge, because only the rise before it has to be strict.
    for (std::size_t i = 1; i + 1 < e.size(); ++i)
      if (e[i] > e[i - 1] && e[i] >= e[i + 1]) return i * 5000.0 / e.size();
    // Without a peak the result is 0, which fails both expectations below.
    return 0.0;
  };
  // Point i of 790 stands for i x 5000 / 790 Hz: 300 Hz lies near point 47, and the tolerance of
  // 60 Hz is about nine points.
  EXPECT_NEAR(firstPeak(after), 300.0, 60.0);
  EXPECT_GT(firstPeak(before), 400.0);
}

TEST_F(FFTLPCWindow, AnAnalysisThatFailsShowsNoCurvesAndSaysWhy) {
  openDocument();
  changeDocument(session(),
                 [&](MyDocument& d) { d.m_analysis.m_nLPCNumberofCoefficients = 1'000'000; });
  clickColumnTitle(3);
  // Triggered directly instead of through openFFTLPC, which would wait for the analysis before the
  // test could answer the alert.
  command()->trigger();
  QMessageBox* box = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 5000));
  EXPECT_TRUE(box->text().contains("lower the number of LPC coefficients"))
      << box->text().toStdString();
  box->buttons().front()->click();
  ASSERT_EQ(fftlpcWindows().size(), 1);
  // The window outlives the dismissed alert and stays open, only without spectra.
  FFTLPCController& window = *fftlpcWindows().front();
  EXPECT_FALSE(window.view().spectra().synthesis.has_value());
  const RecordingCanvas canvas = drawing(window);
  for (const auto& line : canvas.lines)
    EXPECT_EQ(line.color, kGridGrey) << "grid lines only";
}

TEST_F(FFTLPCWindow, AResizedWindowIsAnalysedAtItsNewWidthOnceTheResizeSettles) {
  openDocument();
  FFTLPCController* window = openFFTLPC(3);
  ASSERT_NE(window, nullptr);
  // The height the window needs beyond its central widget. Adding it to each resize gives the
  // central widget exactly 400 and then 500.
  const int menu = window->height() - window->centralWidget()->height();
  window->resize(900, 400 + menu);
  window->resize(1000, 500 + menu);
  // The geometry follows at once: 1000 - 10 = 990 wide, and 500 less the same 76 that turned 400
  // into 324 makes 424.
  EXPECT_EQ(window->view().geometry(), QRect(5, 5, 990, 424));
  EXPECT_EQ(window->view().spectra().points, 790) << "the old curves until the resize settles";
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->view().spectra().points == 990; }, 5000));
  EXPECT_EQ(window->view().layout().m_nDisplayVerticalRange, 424);
  EXPECT_EQ(window->view().spectra().synthesis->fft.levels.size(), 990u);
  // The top margin of 5, the view's 424 and a gap of 4 put the choice at 433.
  EXPECT_EQ(window->displayGroup().y(), 5 + 424 + 4) << "the choice stays below the view";
}

} // namespace
