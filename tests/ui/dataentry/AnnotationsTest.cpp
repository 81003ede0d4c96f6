/*
 * Opens a recording with a TextGrid beside it and checks the strips that the trace window adds
 * under its views. Geometry tests compare neighbouring edges, drawing tests let a strip draw into
 * a RecordingCanvas and read back the texts and lines, and the export test compares pixels with
 * the screen. The annotation and waveform strips follow one time range, so a click on an interval
 * in the first changes what the second draws.
 */
#include "TempDir.h"
#include "TraceFixture.h"
#include "ui/common/SharedTimeRange.h"
#include "ui/dataentry/AnnotationStrip.h"
#include "ui/dataentry/WaveformStrip.h"
#include "ui/document/DocumentSession.h"

#include <QAction>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Short text form: one interval tier over the recording's 1.428 s.
constexpr const char* kWords = "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n"
                               "0\n1.428\n<exists>\n1\n\"IntervalTier\"\n\"words\"\n0\n1.428\n3\n"
                               "0\n0.4\n\"\"\n0.4\n0.9\n\"front\"\n0.9\n1.428\n\"center\"\n";

// The stream is a temporary, closed at the end of the statement, so the file is complete on
// return. Binary mode keeps the line ends as given.
void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The recording opened from a folder where its segmentation lies beside it.
class AnnotatedTrace : public TraceWindowTest {
protected:
  // Works on a copy in the test's own folder, so that the TextGrid can take the same base name
  // beside it. Both files are in place before the path is handed back.
  fs::path openedRecording() override {
    const fs::path copy = folder.path() / "front-center.wav";
    fs::copy_file(recording(), copy);
    write(folder.path() / "front-center.TextGrid", kWords);
    return copy;
  }

  TempDir folder;
};

bool drewText(const RecordingCanvas& canvas, const std::string& text) {
  return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                     [&](const RecordingCanvas::Text& t) { return t.text == text; });
}

} // namespace

TEST_F(AnnotatedTrace, TheTextGridBesideTheRecordingIsAStripUnderTheViewsAndAClickShowsAnInterval) {
  ASSERT_TRUE(session().annotations().has_value());
  ASSERT_NE(openTraceAndWait(), nullptr);
  sizeAndWait(kWindowWidth, kWindowHeight);
  auto* strip = trace->findChild<AnnotationStrip*>("_annotation0");
  ASSERT_NE(strip, nullptr);
  // QRect::bottom() is y + height - 1, so a bottom at height - 6 leaves 5 px free below the strip.
  // For the same reason, widgets that touch differ by 1 in the checks that follow.
  EXPECT_EQ(strip->geometry().bottom(), strip->parentWidget()->height() - 6);
  EXPECT_EQ(trace->pitch().geometry().bottom(), strip->geometry().top() - 1)
      << "the views stand on the strip";
  EXPECT_EQ(strip->width(), trace->pitch().width());
  RecordingCanvas drawn;
  strip->drawStrip(drawn);
  EXPECT_TRUE(drewText(drawn, "front"));
  EXPECT_TRUE(drewText(drawn, "words"));

  // "front" is 400 ... 900 ms: the middle of its stretch of the strip.
  const int x = strip->width() * 650 / 1428;
  QTest::mouseClick(strip, Qt::LeftButton, {}, {x, 10});
  auto* scrollBar = trace->findChild<QScrollBar*>("_timeScrollBar");
  // The scroll bar counts in milliseconds: its value is the interval's start, its page the length,
  // 900 - 400 = 500.
  EXPECT_EQ(scrollBar->value(), 400);
  EXPECT_EQ(scrollBar->pageStep(), 500);
}

TEST_F(TraceWindowTest, AMalformedTextGridIsRefusedNamingTheFileAndLineAndNothingIsShown) {
  ASSERT_NE(openTrace(), nullptr);
  TempDir folder;
  const fs::path bad = folder.path() / "broken.TextGrid";
  // The first 120 characters end right after the 0.9 of the second interval, before its label,
  // although the tier announces three intervals.
  write(bad, std::string(kWords).substr(0, 120));
  bool loaded = true;
  // Runs from the event loop, so the test can go on to find and dismiss the alert even if the call
  // returns only after that. loaded starts as true, so seeing it false proves that the call came
  // back with a refusal.
  QTimer::singleShot(0, [&] { loaded = session().loadAnnotations(bad); });
  QMessageBox* alert = alertShown();
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->text().contains("broken.TextGrid")) << alert->text().toStdString();
  EXPECT_TRUE(alert->text().contains("line ")) << alert->text().toStdString();
  dismiss(*alert);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded; }, 2000));
  EXPECT_FALSE(session().annotations().has_value());
  EXPECT_EQ(trace->findChild<AnnotationStrip*>(), nullptr);
}

TEST_F(AnnotatedTrace, TheWaveformOfTheModelLiesBetweenTheViewsAndTheTiersOverTheSameRange) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  sizeAndWait(kWindowWidth, kWindowHeight);
  auto* showWaveform = trace->findChild<QAction*>("showWaveform:");
  ASSERT_NE(showWaveform, nullptr);
  showWaveform->trigger();
  auto* waveform = trace->findChild<WaveformStrip*>("_waveform");
  auto* strip = trace->findChild<AnnotationStrip*>("_annotation0");
  ASSERT_NE(waveform, nullptr);
  // From top to bottom the order is pitch view, waveform, annotation strip, with no gap between
  // them.
  EXPECT_EQ(waveform->geometry().bottom(), strip->geometry().top() - 1);
  EXPECT_EQ(trace->pitch().geometry().bottom(), waveform->geometry().top() - 1);

  RecordingCanvas whole;
  waveform->drawStrip(whole);
  // One line a column about the zero line, which is drawn first.
  EXPECT_GT(whole.lines.size(), static_cast<std::size_t>(waveform->width() / 2));
  QTest::mouseClick(strip, Qt::LeftButton, {}, {strip->width() * 650 / 1428, 10});
  RecordingCanvas zoomed;
  waveform->drawStrip(zoomed);
  EXPECT_NE(zoomed.lines, whole.lines) << "it shows the interval clicked";

  // The same command takes the strip away again: the widget itself must be gone, not just hidden,
  // and the pitch view gets its room back.
  showWaveform->trigger();
  EXPECT_EQ(trace->findChild<WaveformStrip*>(), nullptr);
  EXPECT_EQ(trace->pitch().geometry().bottom(), strip->geometry().top() - 1);
}

TEST_F(AnnotatedTrace, ExportPictureWritesTheViewsAndTheStripsAsTheWindowShowsThem) {
  ASSERT_NE(openTraceAndWait(), nullptr);
  sizeAndWait(kWindowWidth, kWindowHeight);
  ASSERT_NE(trace->findChild<QAction*>("exportPicture:"), nullptr);
  auto* strip = trace->findChild<AnnotationStrip*>("_annotation0");
  ASSERT_NE(strip, nullptr);
  const fs::path png = folder.path() / "trace.png";
  ASSERT_TRUE(trace->exportPictureTo(QString::fromStdString(png.string())));
  // QImage counts images of different formats as unequal, so the picture and the screen grabs are
  // brought to the same one.
  const QImage exported =
      QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
  const std::vector<QWidget*> shown = {&trace->amplitudes(), &trace->spectrogram(), &trace->pitch(),
                                       strip};
  // Starts empty, which adds nothing to a union, and grows to the smallest rectangle around all
  // four widgets. Its top-left corner is the picture's origin: with that corner at (60, 10), a
  // widget at (65, 30) is found at (5, 20) in the picture.
  QRect all;
  for (const QWidget* widget : shown)
    all = all.united(widget->geometry());
  ASSERT_EQ(exported.size(), all.size());
  // Each view's and the strip's part of the picture is what it draws on the screen.
  for (QWidget* widget : shown) {
    const QImage onScreen = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(exported.copy(widget->geometry().translated(-all.topLeft())), onScreen)
        << widget->metaObject()->className();
  }
  // For the vector formats only the reported success is checked, not the content.
  for (const char* name : {"trace.svg", "trace.pdf"})
    EXPECT_TRUE(trace->exportPictureTo(QString::fromStdString((folder.path() / name).string())))
        << name;
}
