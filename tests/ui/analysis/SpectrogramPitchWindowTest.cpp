/*
 * Tests the spectrogram and pitch window from opening to export, on real sessions with analyses
 * that finish later in the event loop. Most tests open a window, wait until its results have
 * arrived, draw a view onto a RecordingCanvas, and compare the recorded shapes with positions
 * worked out from the pitch track or the picture. The spectrogram is a finished image that redraws
 * reuse, while the pitch strip is drawn from its track each time; many checks rest on that
 * difference. Windows work on a session, so they are closed before it goes away. The second
 * fixture goes through the application's commands instead of opening windows directly.
 */
#include "SessionChanges.h"
#include "SpectrogramPitchSupport.h"
#include "TempDir.h"
#include "TestSignals.h"
#include "document/MyDocument.h"
#include "plot/PlotPrimitives.h"
#include "plot/RecordingCanvas.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/analysis/pitchView.h"
#include "ui/analysis/spectrogramView.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What a redraw of the spectrogram view drew, with the images it composited.
struct SpectrogramDrawing {
  RecordingCanvas canvas;
  // Copies of a QImage share their data and keep its cacheKey, so an image kept here can still be
  // matched with the one the view holds.
  std::vector<QImage> images;
};

// The view hands images to the callback and everything else to the canvas. The two are recorded
// apart, so their order relative to each other cannot be read from the result.
SpectrogramDrawing drawn(const spectrogramView& view) {
  SpectrogramDrawing drawing;
  view.draw(drawing.canvas, [&](const QImage& image) { drawing.images.push_back(image); });
  return drawing;
}

// Counts boxes, not groups: one Ovals entry holds many dots of the same colour.
std::size_t dotsIn(const RecordingCanvas& canvas, const RGBAColor& fill) {
  std::size_t dots = 0;
  for (const RecordingCanvas::Ovals& ovals : canvas.ovals)
    if (ovals.fill == fill) dots += ovals.boxes.size();
  return dots;
}

// Whole texts are compared, so "50" is not found in "150" or "250".
bool hasText(const RecordingCanvas& canvas, const std::string& text) {
  return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                     [&](const RecordingCanvas::Text& t) { return t.text == text; });
}

// The frames of the track whose values lie strictly inside lo ... hi.
std::vector<int> framesInside(const PitchTrack& track, double lo, double hi) {
  // Both limits are excluded, so with lo = 0 a frame whose pitch is 0 is left out. The indices
  // come out ascending, which lets tests pair the first and last of them with the first and last
  // dot drawn.
  std::vector<int> frames;
  for (int i = 0; i < track.m_nFrameCount; ++i)
    if (lo < track.m_hdPitchFile[i] && track.m_hdPitchFile[i] < hi) frames.push_back(i);
  return frames;
}

class SpectrogramPitchWindow : public ::testing::Test {
protected:
  // Runs before the members are destroyed, so the windows are gone while the session still exists.
  void TearDown() override { closeAllWindowsNow(); }

  std::shared_ptr<DocumentSession> session = sessionOpening(recordedVoice());
  // The settings changed as a sheet would store them, with no new analysis run.
  template <class Change> void changeSettings(Change&& change) {
    // Changes the document without going through session.edit(), which is what allows a test to
    // look at old results under new settings.
    changeDocument(*session, [&](MyDocument& document) { change(document.m_analysis); });
  }
};

TEST_F(SpectrogramPitchWindow, OpensAt800By400WithTheSpectrogramStackedOverThePitchStrip) {
  // The views touch: the spectrogram covers y = 22 to 302 and the strip 302 to 395, which leaves
  // the margin of 5 at the bottom.
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), QSize(800, 400));
  EXPECT_EQ(window->windowTitle(), "Spectrogram and Pitch of model:: " + session->displayName());
  // 93 high at 5 above the bottom, and 280 high at 98 above it: in Qt's top-down coordinates.
  EXPECT_EQ(window->pitch().geometry(), QRect(5, 400 - 5 - 93, 790, 93));
  EXPECT_EQ(window->spectrogram().geometry(), QRect(5, 400 - 98 - 280, 790, 280));
  // One image pixel per view pixel, so the picture is shown without scaling.
  const QImage& image = window->spectrogram().picture().m_bmpImage;
  EXPECT_EQ(image.size(), QSize(790, 280));
  EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(window->pitchOverSpectrogram().text(), "Pitch over spectrogram");
  EXPECT_FALSE(window->pitchOverSpectrogram().isChecked());
  // The document's commands, in the window's context menu and by their shortcuts.
  EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);
  // These must be the session's own QAction objects, not copies, so that their enabled state
  // follows the document.
  for (const char* command : {"undo:", "redo:", "_PlayCurrent:", "_PlayAudio:"})
    EXPECT_TRUE(window->actions().contains(session->action(QString::fromLatin1(command))))
        << command;
}

TEST_F(SpectrogramPitchWindow, ThePitchStripDrawsTheVoicedFramesOverItsGrids) {
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  RecordingCanvas canvas;
  window->pitch().draw(canvas);
  ASSERT_FALSE(canvas.filledRects.empty());
  // Rect lists top, left, bottom, right, so the height 93 comes before the width 790, the reverse
  // of QSize.
  EXPECT_EQ(canvas.filledRects[0].r, (Rect{0, 0, 93, 790}));
  EXPECT_EQ(canvas.filledRects[0].color, RGBAColor::white());
  ASSERT_FALSE(canvas.framedRects.empty());
  EXPECT_EQ(canvas.framedRects[0].color, RGBAColor::black());
  // The band 0 ... 300 every 50 Hz, labelled up the left edge every 100 Hz: the strip is too
  // low for a label at every line. Times every 100 ms.
  for (const char* label : {"0", "100", "300"})
    EXPECT_TRUE(hasText(canvas, label)) << label;
  EXPECT_FALSE(hasText(canvas, "50"));
  EXPECT_TRUE(hasText(canvas, "100"));

  const PitchTrack& track = *window->pitch().track();
  // The same strict band as the strip's 0 ... 300, so there has to be exactly one dot for each
  // frame found here.
  const std::vector<int> voiced = framesInside(track, 0.0, 300.0);
  ASSERT_FALSE(voiced.empty());
  ASSERT_EQ(canvas.ovals.size(), 1u);
  ASSERT_EQ(canvas.ovals[0].boxes.size(), voiced.size());
  EXPECT_EQ(canvas.ovals[0].fill, kTraceBlue);
  const int i = voiced.front();
  const double p = track.m_hdPitchFile[i];
  // A frame maps to x by the strip's width over the frame count, and pitch counts up from the
  // bottom: 150 Hz gives 150 * 0.31 = 46.5, cut to 46, so y = 93 - 46 = 47. The scale is divided
  // out first, as written; regrouping the arithmetic could shift a truncated result by one pixel.
  EXPECT_EQ(canvas.ovals[0].boxes[0], (OvalBox{std::trunc(i * (790.0 / track.m_nFrameCount)),
                                               93 - std::trunc(p * (93.0 / 300.0)), 4, 4}));
}

TEST(SpectrogramPitchBand, ValuesOnTheBandsLimitsAreNotDrawn) {
  // A vowel at exactly 105 Hz: 11025 Hz over a period of 105 samples.
  TempDir dir;
  // 11025 / 105 is exactly 105, so the pitch can fall on a band limit without a rounding error.
  writeRecording(dir / "vowel.wav",
                 vowel(11025, 105, 11025.0, {{700.0, 80.0}, {1200.0, 90.0}, {2600.0, 120.0}}),
                 11025);
  const std::shared_ptr<DocumentSession> session = sessionOpening(dir / "vowel.wav");
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  const PitchTrack& track = *window->pitch().track();
  ASSERT_FALSE(framesInside(track, 104.0, 106.0).empty());
  // Makes sure beforehand that no frame holds another pitch, such as an octave error, which would
  // put dots into the bands that have to stay empty.
  ASSERT_EQ(framesInside(track, 0.0, 104.0).size() + framesInside(track, 106.0, 1e9).size(), 0u);

  struct Band {
    int lo, hi;
    bool drawn;
  };
  // 105 is the lower limit of the first band and the upper limit of the second, so both stay
  // empty; the third encloses it and proves that the dots are there to be drawn.
  for (const Band band : {Band{105, 200, false}, {50, 105, false}, {104, 106, true}}) {
    // The strip reads its band when it draws, so the change shows in the next draw without waiting
    // for an analysis.
    changeDocument(*session, [&](MyDocument& document) {
      document.m_analysis.m_nPitchDisplayLow = band.lo;
      document.m_analysis.m_nPitchDisplayHigh = band.hi;
    });
    RecordingCanvas canvas;
    window->pitch().draw(canvas);
    EXPECT_EQ(dotsIn(canvas, kTraceBlue) > 0, band.drawn) << band.lo << " ... " << band.hi;
  }
  // There is no fixture to do this here; the window is closed while its session and the directory
  // still exist.
  closeAllWindowsNow();
}

TEST_F(SpectrogramPitchWindow, TheSpectrogramShowsItsOnePictureUnderTheGridsOnEveryRedraw) {
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  // The key changes when an image is rendered anew, so equal keys prove reuse where equal pixels
  // would not.
  const qint64 rendered = window->spectrogram().picture().m_bmpImage.cacheKey();
  // A second redraw shows that the first one did not use up or replace the picture.
  for (int redraw = 0; redraw < 2; ++redraw) {
    const SpectrogramDrawing drawing = drawn(window->spectrogram());
    ASSERT_EQ(drawing.images.size(), 1u);
    EXPECT_EQ(drawing.images[0].cacheKey(), rendered) << "the image is not rendered again";
    EXPECT_GT(dotsIn(drawing.canvas, kTraceBlue), 100u); // formant dots
    // Frequency lines every 1000 Hz up to 5000 and a time line every 100 ms, over the image.
    const auto gridLines =
        std::count_if(drawing.canvas.lines.begin(), drawing.canvas.lines.end(),
                      [](const RecordingCanvas::Line& line) { return line.color == kGridGrey; });
    // A lower bound: the recording lasts about 1.4 s, which leaves room for more than ten time
    // lines.
    EXPECT_GE(gridLines, 6 + 10);
    EXPECT_TRUE(hasText(drawing.canvas, "5000"));
    EXPECT_FALSE(hasText(drawing.canvas, "computing..."));
  }
}

TEST_F(SpectrogramPitchWindow, SaysItIsComputingUntilTheSpectrogramArrives) {
  // Opened directly, not with openWindowAndWait, because the state before the results is what
  // counts. The first draw comes before the test hands control to the event loop.
  SpectrogramPitchController* window = SpectrogramPitchController::open(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  const SpectrogramDrawing before = drawn(window->spectrogram());
  EXPECT_TRUE(hasText(before.canvas, "computing..."));
  EXPECT_TRUE(before.images.empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return hasAllResults(*window); }, 30000));
  EXPECT_FALSE(hasText(drawn(window->spectrogram()).canvas, "computing..."));
}

TEST_F(SpectrogramPitchWindow, ResizingShowsWhiteAndRecomputesForTheNewSizeWhenItEnds) {
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  RecordingCanvas before;
  window->pitch().draw(before);

  // At 400 high the same split gives t = 374, and its quarters of 93.5 and 280.5 are cut to the 93
  // and 280 of the opening size. The width loses the margin of 5 on both sides: 700 - 10 = 690.
  window->resize(700, 350); // t = 324: quarters of 81 and 243
  EXPECT_EQ(window->pitch().geometry(), QRect(5, 350 - 5 - 81, 690, 81));
  EXPECT_EQ(window->spectrogram().geometry(), QRect(5, 350 - 86 - 243, 690, 243));
  ASSERT_TRUE(window->spectrogram().inLiveResize());
  // During the resize the old picture no longer fits, so the view draws one filled and one framed
  // rectangle, without image or grid lines.
  const SpectrogramDrawing resizing = drawn(window->spectrogram());
  EXPECT_TRUE(resizing.images.empty());
  EXPECT_TRUE(resizing.canvas.lines.empty());
  EXPECT_EQ(resizing.canvas.filledRects.size(), 1u);
  EXPECT_EQ(resizing.canvas.framedRects.size(), 1u);
  // The strip is redrawn at once at its new size, from the same track.
  RecordingCanvas strip;
  window->pitch().draw(strip);
  EXPECT_EQ(strip.filledRects[0].r, (Rect{0, 0, 81, 690}));
  // Resizing moves the dots but does not change how many frames lie in the band.
  EXPECT_EQ(dotsIn(strip, kTraceBlue), dotsIn(before, kTraceBlue));

  // hasAllResults alone could be true at once, with the results for the old size, so the wait also
  // asks for the end of the resize and for a picture of the new size.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !window->spectrogram().inLiveResize() && hasAllResults(*window) &&
               window->spectrogram().picture().m_bmpImage.size() == QSize(690, 243);
      },
      30000));
  EXPECT_EQ(drawn(window->spectrogram()).images.size(), 1u);
}

TEST_F(SpectrogramPitchWindow, TurningFormantTrackingOffHidesTheDotsAtTheNextRendering) {
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  ASSERT_GT(dotsIn(drawn(window->spectrogram()).canvas, kTraceBlue), 0u);
  // The formants were stored in the picture when it was rendered, so switching the setting off
  // does not reach the picture already shown.
  changeSettings([](AnalysisSettings& settings) { settings.m_bSpecDrawFormantTracking = 0; });
  EXPECT_GT(dotsIn(drawn(window->spectrogram()).canvas, kTraceBlue), 0u)
      << "a redraw shows the picture that was rendered";

  const qint64 old = window->spectrogram().picture().m_bmpImage.cacheKey();
  // One pixel more in width is enough to force a new rendering, which then picks up the changed
  // setting.
  window->resize(801, 400);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The new key tells the new picture from the old one; without it the wait could end before
        // the rendering has started.
        return hasAllResults(*window) &&
               window->spectrogram().picture().m_bmpImage.cacheKey() != old;
      },
      30000));
  EXPECT_EQ(dotsIn(drawn(window->spectrogram()).canvas, kTraceBlue), 0u);
  EXPECT_TRUE(window->spectrogram().picture().m_phsnFormants.empty());
}

TEST_F(SpectrogramPitchWindow, PitchOverSpectrogramDrawsTheTrackOnTheSpectrogramsFrequencyAxis) {
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  constexpr RGBAColor kOverlay = spectrogramView::kPitchOverSpectrogram;
  EXPECT_EQ(dotsIn(drawn(window->spectrogram()).canvas, kOverlay), 0u);

  QCheckBox& box = window->pitchOverSpectrogram();
  // A simulated click, not setChecked(), so the path from the mouse to the view is tested as well.
  QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
  ASSERT_TRUE(box.isChecked());
  const SpectrogramDrawing drawing = drawn(window->spectrogram());
  const PitchTrack& track = *window->pitch().track();
  // The top of the axis is taken from the picture, not from the settings: the overlay has to match
  // the image on show even if the settings have changed since.
  const int top = window->spectrogram().picture().m_nFrequencyRangeHz;
  const std::vector<int> voiced = framesInside(track, 0.0, top);
  ASSERT_FALSE(voiced.empty());
  const auto overlay =
      std::find_if(drawing.canvas.ovals.begin(), drawing.canvas.ovals.end(),
                   [&](const RecordingCanvas::Ovals& ovals) { return ovals.fill == kOverlay; });
  // find_if gives the first group in the overlay colour. Since it must also be the last group of
  // the drawing, as checked below, the track is drawn as exactly one group.
  ASSERT_NE(overlay, drawing.canvas.ovals.end());
  EXPECT_EQ(overlay->stroke, kOverlay);
  ASSERT_EQ(overlay->boxes.size(), voiced.size());
  const int i = voiced.back();
  // The formula is the strip's with another height and range. With a top of 5000, for example, 120
  // Hz gives 120 * 0.056 = 6.72, cut to 6, so y = 274. The last voiced frame is used because an
  // error in the horizontal scale shows most there.
  EXPECT_EQ(overlay->boxes.back(),
            (OvalBox{std::trunc(i * (790.0 / track.m_nFrameCount)),
                     280 - std::trunc(track.m_hdPitchFile[i] * (280.0 / top)), 4, 4}));
  // Drawn over the grids, so that no grid line hides it.
  EXPECT_EQ(&*overlay, &drawing.canvas.ovals.back());

  // A second click takes the overlay away in the next draw, with no wait for a computation.
  QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
  EXPECT_EQ(dotsIn(drawn(window->spectrogram()).canvas, kOverlay), 0u);
}

TEST_F(SpectrogramPitchWindow, TwoOpeningsGiveTwoIndependentWindows) {
  // QPointer, because the first window deletes itself after closing and the test has to notice
  // that without touching a dead object.
  QPointer<SpectrogramPitchController> first = openWindowAndWait(*session, kModelChannel);
  QPointer<SpectrogramPitchController> second = openWindowAndWait(*session, kModelChannel);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.data(), second.data());
  EXPECT_TRUE(session->windows().contains(first.data()));
  EXPECT_TRUE(session->windows().contains(second.data()));
  // Equal input, yet different keys: each window has rendered its own image and does not share the
  // other's.
  EXPECT_NE(first->spectrogram().picture().m_bmpImage.cacheKey(),
            second->spectrogram().picture().m_bmpImage.cacheKey());

  first->resize(640, 400);
  EXPECT_TRUE(first->spectrogram().inLiveResize());
  EXPECT_FALSE(second->spectrogram().inLiveResize());
  first->close();
  // The deletion happens in the event loop, so it has to be waited for. The second window is drawn
  // only afterwards, to show that it needs nothing from the first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
  EXPECT_EQ(drawn(second->spectrogram()).images.size(), 1u);
  EXPECT_EQ(second->spectrogram().picture().m_bmpImage.size(), QSize(790, 280));
}

TEST(SpectrogramPitchEmpty, AChannelWithoutSamplesShowsOnlyItsFrameAndGrids) {
  const std::shared_ptr<DocumentSession> session =
      std::make_shared<DocumentSession>(std::make_unique<MyDocument>(), QStringLiteral("Empty"));
  SpectrogramPitchController* window = SpectrogramPitchController::open(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  // Waits for both views to stop computing and not for a picture, since without samples there will
  // be none.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !window->pitch().isComputing() && !window->spectrogram().isComputing(); },
      30000));
  EXPECT_FALSE(window->spectrogram().picture().hasImage());
  RecordingCanvas strip;
  window->pitch().draw(strip);
  EXPECT_TRUE(strip.ovals.empty());
  const SpectrogramDrawing drawing = drawn(window->spectrogram());
  EXPECT_TRUE(drawing.images.empty());
  EXPECT_TRUE(drawing.canvas.ovals.empty());
  // The frame is still drawn, so an empty channel looks like an empty plot and not like a blank
  // window.
  EXPECT_EQ(drawing.canvas.framedRects.size(), 1u);
  closeAllWindowsNow();
}

// Drives the window through the commands of real document windows: table is a new document without
// a model, while model stays null until a test opens a recording into it.
class SpectrogramPitchCommands : public ::testing::Test {
protected:
  void TearDown() override {
    // Either pointer may be null, because model was never opened or a window has already gone.
    // Changes are dropped before the windows are closed.
    for (mainWindowController* window : {table, model})
      if (window) window->session().discardChanges();
    closeAllWindowsNow();
  }

  // The enabled state is brought up to date only by validateCommands(), so reading it without that
  // call could give an old answer.
  static bool enabled(mainWindowController& window, const char* command) {
    window.validateCommands();
    return window.command(QString::fromLatin1(command))->isEnabled();
  }
  // A session's windows may be of several kinds; the cast keeps those of this class. The pointers
  // are plain ones, valid only as long as the windows stay open.
  static std::vector<SpectrogramPitchController*> windowsOf(DocumentSession& session) {
    std::vector<SpectrogramPitchController*> found;
    for (QWidget* window : session.windows())
      if (auto* w = qobject_cast<SpectrogramPitchController*>(window)) found.push_back(w);
    return found;
  }

  // Has to be declared before table, whose initializer calls it, and is therefore also destroyed
  // after both pointers.
  VeltranoApplication app;
  QPointer<mainWindowController> table = app.newDocument();
  QPointer<mainWindowController> model;
};

TEST_F(SpectrogramPitchCommands, AWindowThatCannotBeMadeIsReportedOnTheTablesWindow) {
  ASSERT_TRUE(table);
  // The dialog will hang on this window, so it is waited for until it is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
  // A document has channels 0 ... 3 only.
  EXPECT_EQ(SpectrogramPitchController::open(table->session(), 7), nullptr);
  QMessageBox* box = nullptr;
  // open() has already returned null; the message box is looked for while events run. The
  // assignment inside the condition keeps the box that ended the wait.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 2000));
  EXPECT_EQ(box->parentWidget(), table.data());
  EXPECT_FALSE(box->text().isEmpty()) << "the failure's own words";
  // The box is modal and would block input to the other windows if it stayed open.
  box->close();
  EXPECT_TRUE(windowsOf(table->session()).empty()) << "nothing half made stays open";
}

TEST_F(SpectrogramPitchCommands, TheModelCommandNeedsAModelAndEachCommandOpensANewWindow) {
  ASSERT_TRUE(table);
  EXPECT_TRUE(enabled(*table, "_analysisSpectrogramPitch:"));
  // A new document has table data but no model, so just one of the two commands is available.
  EXPECT_FALSE(enabled(*table, "_analysisSpectrogramPitchModel:"));
  table->command(QStringLiteral("_analysisSpectrogramPitch:"))->trigger();
  // The second trigger must not bring the first window to the front instead of opening another.
  // Both are found without waiting, so a window joins its session before its results exist.
  table->command(QStringLiteral("_analysisSpectrogramPitch:"))->trigger();
  const std::vector<SpectrogramPitchController*> opened = windowsOf(table->session());
  ASSERT_EQ(opened.size(), 2u);
  for (SpectrogramPitchController* window : opened) {
    EXPECT_EQ(window->_nChannel, kCurrentChannel);
    EXPECT_EQ(window->windowTitle(),
              "Spectrogram and Pitch of table data:: " + table->session().displayName());
  }

  // Kept in the fixture's member so that TearDown cleans up this document too.
  model = app.openDocument(recordedVoice());
  ASSERT_TRUE(model);
  ASSERT_TRUE(enabled(*model, "_analysisSpectrogramPitchModel:"));
  model->command(QStringLiteral("_analysisSpectrogramPitchModel:"))->trigger();
  ASSERT_EQ(windowsOf(model->session()).size(), 1u);
  EXPECT_EQ(windowsOf(model->session())[0]->_nChannel, kModelChannel);
}

TEST_F(SpectrogramPitchCommands, TheTableWindowShowsTheSynthesisOfTheTableAsItIsNow) {
  ASSERT_TRUE(table);
  // Opened at once, while the document's first synthesis may still be running.
  SpectrogramPitchController* window = openWindowAndWait(table->session(), kCurrentChannel);
  ASSERT_NE(window, nullptr);
  // By the time the results are in, the synthesis must have run; otherwise the track would
  // describe sound older than the table.
  EXPECT_FALSE(table->session().needsSynthesis());
  const PitchTrack& track = *window->pitch().track();
  // The limit of 1e9 stands for no upper limit, so a pitch that is far too high is also caught by
  // the loop below. f0 is stored in tenths of a hertz: 1000 in the table is 100 Hz.
  const std::vector<int> voiced = framesInside(track, 0.0, 1e9);
  ASSERT_FALSE(voiced.empty());
  for (const int i : voiced)
    EXPECT_NEAR(track.m_hdPitchFile[i], 100.0, 5.0) << i; // the built-in f0 of 100 Hz
}

} // namespace

namespace {

TEST_F(SpectrogramPitchWindow, ExportsBothViewsAsTheWindowShowsThemAndAsVectorPictures) {
  SpectrogramPitchController* window = openWindowAndWait(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  QAction* command = nullptr;
  // Found by its object name, which does not depend on the text shown in the menu.
  for (QAction* action : window->actions())
    if (action->objectName() == "exportPicture:") command = action;
  ASSERT_NE(command, nullptr) << "offered in the window's context menu";

  TempDir dir;
  const QString png = QString::fromStdString((dir / "window.png").string());
  ASSERT_TRUE(window->exportPictureTo(png));
  // QImage comparison also takes the pixel format into account, so both sides are converted to the
  // same one.
  const QImage exported = QImage(png).convertToFormat(QImage::Format_RGB32);
  // The picture spans the two views without the window's margins: 790 wide and 280 + 93 = 373
  // high.
  const QRect shown = window->spectrogram().geometry().united(window->pitch().geometry());
  ASSERT_EQ(exported.size(), shown.size());
  // Each view's part of the picture is the view as the window draws it, pixel for pixel.
  for (QWidget* view :
       {static_cast<QWidget*>(&window->spectrogram()), static_cast<QWidget*>(&window->pitch())}) {
    const QImage onScreen = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Moves the view from window to picture coordinates: the strip at (5, 302) lands at (0, 280),
    // right below the spectrogram.
    const QRect place = view->geometry().translated(-shown.topLeft());
    EXPECT_EQ(exported.copy(place), onScreen) << view->metaObject()->className();
  }
  // The same call is given other file suffixes here. These formats are not compared pixel by
  // pixel; success and, for the PDF, a minimum size are what is checked.
  for (const char* name : {"window.svg", "window.pdf"})
    EXPECT_TRUE(window->exportPictureTo(QString::fromStdString((dir / name).string()))) << name;
  EXPECT_GT(std::filesystem::file_size(dir / "window.pdf"), 1000u);
}

} // namespace
