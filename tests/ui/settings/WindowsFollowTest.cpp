// The document's other windows follow what the settings sheets change, and the command line
// gives what the windows show with the same settings.
#include "SettingsFixture.h"
#include "SpectrogramPitchSupport.h"
#include "TempDir.h"
#include "TestSignals.h"
#include "audio/AudioPlayer.h"
#include "audio/CaptureAudioOutput.h"
#include "cli/Cli.h"
#include "dsp/SpectrumAnalysis.h"
#include "plot/PlotPrimitives.h"
#include "plot/RecordingCanvas.h"
#include "ui/analysis/FFTLPCController.h"
#include "ui/analysis/FFTLPCView.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/analysis/pitchView.h"
#include "ui/analysis/spectrogramView.h"
#include "ui/dataentry/dataentryGraphicalController.h"
#include "ui/dataentry/dataentryTraceContoller.h"
#include "ui/dataentry/viewPitch.h"
#include "ui/document/Workstation.h"
#include "ui/settings/optionFFTLPC.h"
#include "ui/settings/optionFile.h"
#include "ui/settings/optionPitch.h"
#include "ui/settings/optionSpectrogram.h"
#include "ui/settings/optionsParameters.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <algorithm>
#include <sstream>

namespace {

// An upper bound in milliseconds, not a delay: qWaitFor returns as soon as its condition holds, so
// only a failing test spends the full 30 seconds.
constexpr int kResultWaitMS = 30000;

// The formant frames `veltrano-cli formants` prints, f1 ... f5 of each column.
std::vector<std::array<int, 5>> formantsPrinted(const std::string& out) {
  std::vector<std::array<int, 5>> frames;
  std::istringstream in(out);
  std::string line;
  // The header has no numbers to convert, so it is dropped before the loop. Of each later row the
  // first two fields are read and thrown away, leaving the stream at f1.
  std::getline(in, line); // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, ','); // column
    std::getline(fields, field, ','); // time
    std::array<int, 5> frame{};
    for (int& f : frame) {
      std::getline(fields, field, ',');
      // std::stoi throws on a field that does not begin with a number, so unexpected output ends
      // the test instead of passing as a formant of 0.
      f = std::stoi(field);
    }
    frames.push_back(frame);
  }
  return frames;
}

// Gives the picture's formants the same type and order as formantsPrinted, one array of five per
// column, so that a plain == compares the two results value by value.
std::vector<std::array<int, 5>> formantsShown(const SpectrogramPicture& picture) {
  std::vector<std::array<int, 5>> frames;
  for (const FormantFrame& frame : picture.m_phsnFormants)
    frames.push_back({frame[0], frame[1], frame[2], frame[3], frame[4]});
  return frames;
}

using WindowsFollow = SettingsWindow;

} // namespace

TEST_F(WindowsFollow, AnOpenFFTLPCWindowAnalysesAgainWithTheNewSettings) {
  FFTLPCController* fftlpc = FFTLPCController::open(session(), 5);
  ASSERT_NE(fftlpc, nullptr);
  FFTLPCView& view = fftlpc->view();
  // The first analysis has to finish before the settings change, otherwise its late result could
  // be taken for the new one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isRecalculating(); }, kResultWaitMS));
  ASSERT_TRUE(view.spectra().synthesis);
  // Pins the starting order at 14, so the frame length for 20 at the end can only come from the
  // sheet.
  EXPECT_EQ(view.spectra().synthesis->lpcFrameSamples, lpcFrameLength(14, 11025.0));

  window->activateWindow();
  auto* sheet = openSheet<optionFFTLPC>("_optionsFFTLPC:");
  ASSERT_NE(sheet, nullptr);
  type(sheet->findChild<QLineEdit*>("m_nLPCNumberofCoefficients"), "20");
  click(sheet->okButton());

  // Checked straight after the click: the recalculation must already be under way, or the wait
  // below would return at once with the old spectra still in place.
  EXPECT_TRUE(view.isRecalculating());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isRecalculating(); }, kResultWaitMS));
  ASSERT_TRUE(view.spectra().synthesis);
  EXPECT_EQ(view.spectra().synthesis->lpcFrameSamples, lpcFrameLength(20, 11025.0));
}

TEST_F(WindowsFollow, TypedValuesTheDrawingCannotUseDrawNothingOfWhatTheyScale) {
  FFTLPCController* fftlpc = FFTLPCController::open(session(), 5);
  ASSERT_NE(fftlpc, nullptr);
  FFTLPCView& view = fftlpc->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isRecalculating(); }, kResultWaitMS));
  // Draws the view afresh on an empty canvas at each call and counts its lines by colour:
  // drawn(true) gives the lines in kGridGrey, drawn(false) all the others. The view is captured by
  // reference, so the same lambda serves before and after the change.
  const auto drawn = [&](bool grid) {
    RecordingCanvas canvas;
    view.drawRect(canvas);
    return std::count_if(
        canvas.lines.begin(), canvas.lines.end(),
        [&](const RecordingCanvas::Line& l) { return (l.color == kGridGrey) == grid; });
  };
  // Both counts must start above zero, or the zeros expected at the end would prove nothing.
  ASSERT_GT(drawn(false), 0) << "no curves to begin with";
  ASSERT_GT(drawn(true), 0) << "no grid to begin with";

  window->activateWindow();
  auto* sheet = openSheet<optionFFTLPC>("_optionsFFTLPC:");
  ASSERT_NE(sheet, nullptr);
  type(sheet->findChild<QLineEdit*>("m_nAbsoluteRange"), "-20"); // a scale of 0 dB
  // A grid step of 0 gives no distance from one line to the next, so no grid can be laid out from
  // it.
  type(sheet->findChild<QLineEdit*>("m_nDBGrid"), "0");
  type(sheet->findChild<QLineEdit*>("m_nFrequencyGrid"), "0");
  click(sheet->okButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isRecalculating(); }, kResultWaitMS));

  EXPECT_EQ(drawn(false), 0);
  EXPECT_EQ(drawn(true), 0);
}

TEST_F(WindowsFollow, DataEntryWindowsCloseOnANewTimeGridWhileAnalysisWindowsStay) {
  // QPointer turns null when its widget is deleted, so the checks below work whether closing hides
  // a window or destroys it.
  QPointer<QWidget> dataEntry = dataentryGraphicalController::open(session());
  QPointer<QWidget> fftlpc = FFTLPCController::open(session(), 5);
  ASSERT_TRUE(dataEntry && fftlpc);
  // The window must have been on screen first; one not yet shown would also count as not visible
  // and pass the closing check.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dataEntry));

  window->activateWindow();
  auto* sheet = openSheet<optionFile>("_optionsFile:");
  ASSERT_NE(sheet, nullptr);
  type(sheet->m_nFileLength, "300");
  click(sheet->okButton());

  // isNull is tested first, so that a window already deleted is not dereferenced.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dataEntry.isNull() || !dataEntry->isVisible(); }, 2000));
  ASSERT_FALSE(fftlpc.isNull());
  EXPECT_TRUE(fftlpc->isVisible());
}

TEST_F(WindowsFollow, DisplaySettingsStopAPlayOfTheCurrentSignalBeforeMakingItAgain) {
  CaptureSettings slow;
  slow.framesPerBuffer = 64;
  // 2205 samples in buffers of 64 make 35 buffers, the last one partly filled, and 35 times 20 ms
  // is 0.7 s. That leaves time to open the sheet while the sound is still playing.
  slow.bufferPeriod = std::chrono::milliseconds(20); // 2205 samples take about 0.7 s
  session().workstation().player.setOutputFactory([slow]() -> std::unique_ptr<AudioOutput> {
    return std::make_unique<CaptureAudioOutput>(slow);
  });
  // The address identifies the block being played; the test only passes it on and compares it, and
  // does not read through it.
  const MemoryBlock* played = doc().getChannel(kCurrentChannel).m_hData.get();
  trigger("_PlayCurrent:");
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return session().workstation().player.isPlaying(played); }, 5000));

  auto* sheet = openSheet<optionsParameters>("_optionsParameters:");
  ASSERT_NE(sheet, nullptr);
  // The play must still be running with the sheet open. Had it ended by itself or on opening the
  // sheet, the check after OK would not show that OK stopped it.
  ASSERT_TRUE(session().workstation().player.isPlaying(played));
  // Nothing is typed, so accepting the sheet with its values as they are is enough to stop the
  // play and make the signal again.
  click(sheet->okButton());

  EXPECT_FALSE(session().workstation().player.isPlaying());
  ASSERT_TRUE(synthesized());
  EXPECT_NE(doc().getChannel(kCurrentChannel).m_hData.get(), played);
  session().workstation().player.stopPlay();
}

TEST_F(WindowsFollow, TheModelsFormantsAreThoseTheCommandLineGivesWithTheOrderTypedIntoTheSheet) {
  // Half a second of a vowel recorded at 22050 Hz, with formants up to 4 kHz.
  TempDir dir;
  const std::filesystem::path recording = dir / "vowel-22050.wav";
  writeRecording(
      recording,
      vowel(11025, 200, 22050.0, {{650, 70}, {1100, 90}, {2500, 120}, {3300, 150}, {4100, 200}}),
      22050);
  window->close();
  open(app.openDocument(recording));
  SpectrogramPitchController* spectrogramWindow = openWindowAndWait(session(), kModelChannel);
  ASSERT_NE(spectrogramWindow, nullptr);
  spectrogramView& view = spectrogramWindow->spectrogram();
  // Kept from before the change, to show at the end that order 26 really alters the formants.
  const std::vector<std::array<int, 5>> before = formantsShown(view.picture());

  window->activateWindow();
  auto* sheet = openSheet<optionSpectrogram>("_optionsSpectrogram:");
  ASSERT_NE(sheet, nullptr);
  type(sheet->findChild<QLineEdit*>("m_nSpecLPCNumberofCoefficients"), "26");
  // The spy is connected before the click, so a picture that arrives quickly is still counted.
  QSignalSpy arrived(&view, &spectrogramView::pictureArrived);
  click(sheet->okButton());
  // Both conditions are needed: isComputing alone could be false before the work has begun, and
  // the signal alone does not say that the work is over.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return arrived.count() > 0 && !view.isComputing(); }, kResultWaitMS));

  // The command line is asked for as many columns and rows as the window's picture has, so that
  // each printed frame has a shown one to be compared with.
  const Rect size = view.picture().m_rSpectrogram;
  std::ostringstream out, err;
  ASSERT_EQ(
      runCli({"formants", recording.string(), "--no-config", "--set", "spectrogram.lpc_order=26",
              "--columns", std::to_string(size.right), "--rows", std::to_string(size.bottom)},
             out, err),
      0)
      << err.str();
  const std::vector<std::array<int, 5>> shown = formantsShown(view.picture());
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(size.right));
  EXPECT_EQ(formantsPrinted(out.str()), shown);
  EXPECT_NE(shown, before) << "the order made no difference to the formants";
}

TEST_F(WindowsFollow, OnePitchTrackServesBothWindowsOfTheModelAndNewSettingsComputeItOnce) {
  window->close();
  open(app.openDocument(std::filesystem::path(VELTRANO_TEST_DATA_DIR) / "front-center-11025.wav"));
  const AnalysisCache& analyses = session().analyses();
  // The counter is compared with its value here rather than with 0, so computations made earlier
  // do not matter.
  const int before = analyses.pitchTrackComputations();
  // Opened together, before either track can have arrived.
  SpectrogramPitchController* spectrogramWindow =
      SpectrogramPitchController::open(session(), kModelChannel);
  QPointer<dataentryTraceContoller> trace = dataentryTraceContoller::open(session());
  ASSERT_NE(spectrogramWindow, nullptr);
  ASSERT_NE(trace, nullptr);
  const pitchView& strip = spectrogramWindow->pitch();
  // Reads trace through a reference, so it also serves for the window opened again below. It
  // dereferences trace, which is why each wait comes after a null check.
  const auto bothTracked = [&] {
    return strip.track() && !strip.isComputing() && trace->pitch().track() &&
           !trace->pitch().isComputing();
  };
  ASSERT_TRUE(QTest::qWaitFor(bothTracked, kResultWaitMS));
  EXPECT_EQ(analyses.pitchTrackComputations(), before + 1);
  EXPECT_EQ(strip.track(), trace->pitch().track()) << "one track, shared";
  // Holding the first track keeps it alive, so the new one cannot take over its address and the
  // comparison of pointers below is reliable.
  const std::shared_ptr<const PitchTrack> first = strip.track();

  window->activateWindow();
  auto* sheet = openSheet<optionPitch>("_optionsPitch:");
  ASSERT_NE(sheet, nullptr);
  type(sheet->findChild<QLineEdit*>("_WindowLength"), "40");
  click(sheet->okButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.track() != first && !strip.isComputing(); },
                              kResultWaitMS));
  // The trace window, opened again, takes the track of the new settings.
  trace->close();
  // Closing may leave the deletion of the window pending; this carries it out now, so that the old
  // window is gone before open is called again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  trace = dataentryTraceContoller::open(session());
  ASSERT_NE(trace, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(bothTracked, kResultWaitMS));
  EXPECT_EQ(trace->pitch().track(), strip.track());
  // One computation for the first settings and one for the new ones: from a count of 3, say, it
  // goes to 4 and then 5. The window opened again adds none, since it takes the track the strip
  // already has.
  EXPECT_EQ(analyses.pitchTrackComputations(), before + 2);
}
