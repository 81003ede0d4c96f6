/*
 * Runs play, open and save commands through the real application windows, with a capture output in
 * place of a sound device. The fixture gives the workstation's player a factory, and each output
 * it makes counts its start and records its samples in a log. A test opens a document, waits for
 * the first synthesis, triggers a command, waits on the counters and then compares the log with
 * the channel's memory. The settings and the log are handed to an output when it is made, so a
 * test must change them before the play they are meant for.
 */
#include "FrameReadout.h"
#include "ModalWait.h"
#include "SessionChanges.h"
#include "TempDir.h"
#include "audio/AudioPlayer.h"
#include "audio/CaptureAudioOutput.h"
#include "document/MyDocument.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/Workstation.h"
#include "ui/maintable/mainTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Also the rounding unit of the tests: a signal of 2205 samples fills 4 buffers, or 2048 samples,
// and leaves 157 over.
constexpr std::size_t kFramesPerBuffer = 512;

// Binary mode keeps the comparison byte for byte. A file that cannot be read gives an empty
// string, not an error.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stereo device, so that every buffer of a frame can be compared.
CaptureSettings stereoCapture() {
  CaptureSettings settings;
  settings.channels = 2;
  settings.framesPerBuffer = kFramesPerBuffer;
  return settings;
}

// A capture output that counts the plays that started. The count goes up while the player
// still holds its lock for the start, so that once it is seen, isPlaying() answers for that
// play.
class CountingCapture : public CaptureAudioOutput {
public:
  CountingCapture(CaptureSettings settings, std::shared_ptr<CaptureLog> log,
                  std::atomic<int>& started)
      : CaptureAudioOutput(std::move(settings), std::move(log)), m_started(started) {}
  bool start(double sampleRate, Render render, Finished finished) override {
    const bool playing =
        CaptureAudioOutput::start(sampleRate, std::move(render), std::move(finished));
    // The bool adds 1 or 0, so a start that returned false is not counted as a play.
    m_started += playing;
    return playing;
  }

private:
  // Held by reference: the counter must outlive each output that counts into it.
  std::atomic<int>& m_started;
};

class Playback : public ::testing::Test {
protected:
  void SetUp() override {
    // The lambda reads the fixture's settings and log at each call, so assigning either of them
    // affects only the outputs made afterwards.
    player().setOutputFactory([this]() -> std::unique_ptr<AudioOutput> {
      // Counts an output even when its start fails later; playsStarted counts only the starts that
      // succeeded.
      ++outputsMade;
      return std::make_unique<CountingCapture>(settings, log, playsStarted);
    });
  }
  void TearDown() override {
    // Ends the sound first, while the window and the document it was started from still exist.
    player().stopPlay();
    // The window is null when opening failed or it is already deleted. Unsaved changes are dropped
    // so that closing does not stop at a question nobody answers.
    if (window) window->session().discardChanges();
    QApplication::closeAllWindows();
    // The sessions, and the player they share with the output factory above, go with the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  AudioPlayer& player() { return app.workstation().player; }

  // Opens the window and waits for the synthesis that every document starts with.
  void open(mainWindowController* opened) {
    // Stored before the checks, so that TearDown finds the window even when one of them fails.
    window = opened;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The channel has no memory until the first synthesis is done, so a non-null signal marks its
    // end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentSignal() != nullptr; }, 5000));
  }
  // A failed ASSERT here leaves only this helper; the test that called it goes on.
  void trigger(const char* command) {
    // Brings the enabled states up to date first, because QAction::trigger() does nothing on a
    // disabled action.
    window->validateCommands();
    QAction* action = window->command(QString::fromLatin1(command));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  // Waits for the delayed start of the next play after `playsBefore` and the end of its data.
  void waitForPlayToEnd(int playsBefore) {
    // This wait has to come first: isPlaying() is also false during the delay before the start, so
    // the second wait alone could return before any sound. `playsBefore` is 0 for a test's first
    // play.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playsStarted > playsBefore; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player().isPlaying(); }, 10000));
  }
  // The tests use the address to tell whether the signal was replaced, and its contents to compare
  // samples.
  const MemoryBlock* currentSignal() {
    return window->document().getChannel(kCurrentChannel).m_hData.get();
  }

  CaptureSettings settings = stereoCapture();
  // Shared, so that a test can put a new log here while an earlier output still writes to the one
  // it was given.
  std::shared_ptr<CaptureLog> log = std::make_shared<CaptureLog>();
  std::atomic<int> outputsMade = 0; // the outputs are made on the play's worker
  std::atomic<int> playsStarted = 0;
  // Its player, and the outputs that count into the members above, go first.
  VeltranoApplication app;
  QPointer<mainWindowController> window;
};

} // namespace

TEST_F(Playback, PlayCurrentSynthesizesOnlyAfterAnEdit) {
  open(app.newDocument());
  // The block's address is the witness: the same address after a play means no synthesis, another
  // one means the signal was made anew.
  const MemoryBlock* opened = currentSignal();

  trigger("_PlayCurrent:");
  waitForPlayToEnd(0);
  EXPECT_EQ(currentSignal(), opened) << "nothing changed: no synthesis";

  rewriteCells(window->session()); // as the drawing views do after a stroke
  trigger("_PlayCurrent:");
  waitForPlayToEnd(1);
  const MemoryBlock* resynthesized = currentSignal();
  EXPECT_NE(resynthesized, opened);
  EXPECT_FALSE(window->session().needsSynthesis());

  // A second play with no edit between must find the result of the first one still valid.
  trigger("_PlayCurrent:");
  waitForPlayToEnd(2);
  EXPECT_EQ(currentSignal(), resynthesized);

  // This edit leaves a synthesis due, so the unchanged address after the next play shows that the
  // command did not run it.
  rewriteCells(window->session());
  trigger("_PlayPrevious:");
  waitForPlayToEnd(3);
  EXPECT_EQ(currentSignal(), resynthesized) << "the previous signal never synthesizes";
}

TEST_F(Playback, EveryOutputBufferGetsTheSameSamplesAndTheLastPartialBufferIsDropped) {
  open(app.newDocument());
  trigger("_PlayCurrent:");
  waitForPlayToEnd(0);
  const Channels& current = window->document().getChannel(kCurrentChannel);
  const auto samples = current.m_hData->as<float>();
  const std::size_t length = static_cast<std::size_t>(current.m_dwFileLength); // 2205
  // Integer division drops the remainder: 2205 / 512 = 4, and 4 * 512 = 2048 samples.
  const std::size_t whole = length / kFramesPerBuffer * kFramesPerBuffer;
  const std::vector<float> left = log->samples(0);
  ASSERT_GE(left.size(), whole);
  EXPECT_EQ(log->samples(1), left);
  EXPECT_EQ(log->sampleRate(), current.m_dSampleRate);
  EXPECT_TRUE(std::equal(left.begin(), left.begin() + whole, samples.begin()));
  // Anything recorded past the whole buffers has to be silence; the last 157 samples of the signal
  // must not turn up there.
  EXPECT_TRUE(std::all_of(left.begin() + whole, left.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(Playback, APlayCommandDuringPlaybackStopsAtOnceAndStartsAgainAfterTheDelay) {
  // Set before the command, since the output copies its settings: four whole buffers of 50 ms
  // leave time to interrupt the play.
  settings.bufferPeriod = std::chrono::milliseconds(50); // the play lasts about 200 ms
  open(app.newDocument());
  trigger("_PlayCurrent:");
  // The second command has to arrive while the first play is sounding, or there would be nothing
  // to stop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player().isPlaying(); }, 10000));

  log = std::make_shared<CaptureLog>(); // the next output's own record
  QElapsedTimer sinceCommand;
  sinceCommand.start();
  trigger("_PlayCurrent:");
  EXPECT_FALSE(player().isPlaying()) << "the sound stops at once, it is no pause";
  // The second output is made when the delay is over, so the elapsed time is read here and not
  // after the play.
  ASSERT_TRUE(QTest::qWaitFor([&] { return outputsMade == 2; }, 10000));
  EXPECT_GE(sinceCommand.elapsed(), 95);
  waitForPlayToEnd(1);

  const auto samples = currentSignal()->as<float>();
  const std::vector<float> replayed = log->samples(0);
  // One buffer is enough to tell a play from the beginning from one that resumes where the first
  // was stopped.
  ASSERT_GE(replayed.size(), kFramesPerBuffer);
  EXPECT_TRUE(std::equal(replayed.begin(), replayed.begin() + kFramesPerBuffer, samples.begin()))
      << "the new play starts from the beginning";
}

TEST_F(Playback, ThePlayOfAChangedTableSaysItIsSynthesizingUntilTheSignalIsThere) {
  open(app.newDocument());
  QStringList messages;
  // Connected after the opening, so messages from the first synthesis are not in the list.
  QObject::connect(window->statusBar(), &QStatusBar::messageChanged,
                   [&](const QString& message) { messages.push_back(message); });
  rewriteCells(window->session());
  trigger("_PlayCurrent:");
  waitForPlayToEnd(0);
  // The empty entry is the message being cleared. The exact list also rules out a second
  // announcement.
  EXPECT_EQ(messages, (QStringList{"Synthesizing...", ""}));
}

TEST_F(Playback, AChannelWithoutSamplesPlaysNothingAndTheModelCommandIsOff) {
  open(app.newDocument());
  window->validateCommands();
  EXPECT_FALSE(window->command("_PlayAudio:")->isEnabled());
  // Calls the session directly, because the disabled action would not get this far. It must refuse
  // before any output is made.
  EXPECT_FALSE(window->session().PlayDocument(kModelChannel, player().stopPlay()));
  EXPECT_EQ(outputsMade, 0);
}

TEST_F(Playback, ADeviceThatCannotPlayIsReportedInTheStatusBar) {
  settings.refuseWith = "no audio output device was found";
  open(app.newDocument());
  trigger("_PlayCurrent:");
  // The outputs are made on the play's worker, so the report can come after trigger() has returned
  // and the status bar is polled for it.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !window->statusBar()->currentMessage().isEmpty(); }, 10000));
  EXPECT_TRUE(window->statusBar()->currentMessage().contains("no audio output device"));
}

TEST(ModelDocument, AWavOpensAsATableOfItsLengthSavedBesideItAsStk) {
  TempDir folder;
  const std::filesystem::path wav = folder / "vowel.wav";
  // Works on a copy, because saving the document writes a table into the recording's folder.
  std::filesystem::copy_file(std::filesystem::path(VELTRANO_TEST_DATA_DIR) / "mono16_22050.wav",
                             wav);
  const auto wavBytes = std::filesystem::file_size(wav);
  VeltranoApplication app;
  QPointer<mainWindowController> window = app.openDocument(wav);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "vowel.stk[*]");
  EXPECT_EQ(window->table().model()->columnCount(), 101); // 1000 ms at 10 ms, plus "param"
  // Frames are looked up by their time as text; "1000" is the last of the 100 frames and holds the
  // parameters' defaults.
  const FrameCells last = frameAt(window->document(), "1000");
  EXPECT_EQ(last[kAV]._nValue, builtInParameters()[kAV].nDefaultValue);
  window->validateCommands();
  EXPECT_TRUE(window->command("_PlayAudio:")->isEnabled());
  // The table has no file of its own yet, so there is nothing to revert to.
  EXPECT_FALSE(window->command("revertDocumentToSaved:")->isEnabled());

  window->saveDocument();
  EXPECT_TRUE(std::filesystem::exists(folder / "vowel.stk"));
  EXPECT_EQ(std::filesystem::file_size(wav), wavBytes);
  window->session().discardChanges();
  QApplication::closeAllWindows();
}

TEST(ModelDocument, AFileThatCannotBeOpenedIsNamedInTheReport) {
  TempDir folder;
  std::ofstream(folder / "notes.txt") << "not a parameter file";
  VeltranoApplication app;
  QString text;
  // Armed before the opening, which does not return until the box is answered; the timer fires in
  // the box's own event loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text() + " " + box->informativeText();
    box->accept();
  });
  EXPECT_EQ(app.openDocument(folder / "notes.txt"), nullptr);
  EXPECT_TRUE(text.contains("notes.txt")) << text.toStdString();
  EXPECT_TRUE(text.contains("not a WAV file or parameter file")) << text.toStdString();
}

TEST_F(Playback, SaveAudioOfARecordingsTableProposesASynthNameAndNeverReplacesARecording) {
  TempDir folder;
  const std::filesystem::path recording = folder / "prompt.wav";
  std::filesystem::copy_file(std::string(VELTRANO_TEST_DATA_DIR) + "/mono16_22050.wav", recording);
  const std::string recorded = fileBytes(recording);
  // Takes the first name that would be proposed, so the proposal has to move on from
  // prompt-synth.wav to prompt-synth-2.wav.
  std::ofstream(folder / "prompt-synth.wav") << "an earlier synthesis";
  open(app.openDocument(recording));
  trigger("_fileSaveAudio:");
  QFileDialog* panel = waitForModal<QFileDialog>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->selectedFiles().value(0).section('/', -1), "prompt-synth-2.wav");

  // Choosing the recording all the same, and the Yes to replacing it, is refused.
  static_cast<QDialog*>(panel)->reject();
  EXPECT_FALSE(window->session().saveAudioTo(QString::fromStdString(recording.string())));
  QMessageBox* refusal = waitForModal<QMessageBox>();
  ASSERT_NE(refusal, nullptr);
  EXPECT_TRUE(refusal->text().contains(QString::fromStdString(recording.string())))
      << refusal->text().toStdString();
  // saveAudioTo() has already returned false; the box stays up until a button is clicked and would
  // be found by the next wait.
  refusal->buttons().front()->click();
  EXPECT_EQ(fileBytes(recording), recorded);

  // Another open document's recording is refused too.
  const std::filesystem::path other = folder / "other.wav";
  std::filesystem::copy_file(recording, other);
  // open() overwrites `window`, and TearDown discards the changes of that one only, so the first
  // window is kept here and its changes are discarded at the end.
  QPointer<mainWindowController> first = window;
  open(app.openDocument(other));
  EXPECT_FALSE(first->session().saveAudioTo(QString::fromStdString(other.string())));
  refusal = waitForModal<QMessageBox>();
  ASSERT_NE(refusal, nullptr);
  EXPECT_TRUE(refusal->text().contains("other.wav"));
  refusal->buttons().front()->click();
  EXPECT_EQ(fileBytes(other), recorded);
  EXPECT_TRUE(first->session().saveAudioTo(
      QString::fromStdString((folder / "prompt-synth-2.wav").string())));
  first->session().discardChanges();
}

TEST_F(Playback, SaveAudioOffersAudioWavAndWritesTheCurrentSignal) {
  TempDir folder;
  open(app.newDocument());
  trigger("_fileSaveAudio:");
  QFileDialog* panel = waitForModal<QFileDialog>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->labelText(QFileDialog::Accept), "save as wav");
  EXPECT_EQ(panel->labelText(QFileDialog::FileName), "Save Audio as");
  EXPECT_EQ(panel->selectedFiles().value(0).section('/', -1), "audio.wav");
  panel->selectFile(QString::fromStdString((folder / "take1.wav").string()));
  // QFileDialog declares accept() protected. The call through QDialog is allowed and, being
  // virtual, still runs the file dialog's own version.
  static_cast<QDialog*>(panel)->accept();
  ASSERT_TRUE(std::filesystem::exists(folder / "take1.wav"));
  // 2205 samples of two bytes make 4410 bytes; the other 48 are the file's structure around them.
  EXPECT_EQ(std::filesystem::file_size(folder / "take1.wav"), 48u + 4410u);

  // The folder "no" does not exist, so the file cannot be created.
  EXPECT_FALSE(
      window->session().saveAudioTo(QString::fromStdString((folder / "no" / "x.wav").string())));
  QMessageBox* box = waitForModal<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains("x.wav"));
  box->buttons().front()->click();
}

TEST_F(Playback, PlayingASpanPlaysExactlyItsSamples) {
  open(app.newDocument());
  // Taken before the play, which must not replace the signal. The call below passes the later time
  // first, so the bounds may come in either order.
  const std::span<const float> signal = currentSignal()->as<float>();
  // 50 ... 150 ms at 11025 Hz: samples 551 (50 ms rounded down) up to 1654 (rounded up).
  window->session().playSpan(kCurrentChannel, 150.0, 50.0);
  waitForPlayToEnd(0);
  // The output takes whole buffers: what it played is the span's beginning, and no more.
  const std::vector<float> played = log->samples(0);
  ASSERT_FALSE(played.empty());
  // 1654 - 551 = 1103 samples, of which two whole buffers, 1024 samples, can be played.
  ASSERT_LE(played.size(), 1103u);
  EXPECT_TRUE(std::equal(played.begin(), played.end(), signal.begin() + 551));
  // A silent or exactly repeating signal could pass the check above even for a play from sample 0;
  // this rules that out.
  EXPECT_FALSE(std::equal(played.begin(), played.end(), signal.begin())) << "not from the start";
}
