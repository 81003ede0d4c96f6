/*
 * Tests a document session from edit to sound: table rebuilds seen by views, background synthesis,
 * playback, noise carried between runs, and the order in which things are destroyed. Edits go
 * through the session, which announces rebuilt tables and marks the signal as out of date; a play
 * or an explicit request then synthesizes on a worker. Most results arrive through the event loop,
 * so the tests wait with it running. Those that count runs or messages first let the synthesis
 * started by opening the document finish.
 */
#include "ui/document/DocumentSession.h"

#include "SessionChanges.h"
#include "TempDir.h"
#include "audio/AudioPlayer.h"
#include "audio/CaptureAudioOutput.h"
#include "document/ChannelSignal.h"
#include "document/MemoryBlock.h"
#include "document/MyDocument.h"
#include "dsp/Spectrogram.h"
#include "synthesis/SynthesisRun.h"
#include "table/ColumnCommands.h"
#include "table/FrameColumns.h"
#include "table/TableUpdate.h"
#include "table/TypedEdit.h"
#include "ui/common/AnalysisJob.h"
#include "ui/document/FrameTableModel.h"
#include "ui/document/Workstation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Frame k of the new document's f0 row holds 1000 + k, so a cell's value names the frame it
// came from.
std::unique_ptr<MyDocument> numberedDocument() {
  auto doc = std::make_unique<MyDocument>();
  doc->buildFrameTable();
  FrameTable& table = doc->_dataTableDictionary;
  // Frame 0 is left as built. Frame 5 has time 50, which gives 1000 + 50 / 10 = 1005.
  for (std::int32_t frame = 1; frame < table.size(); ++frame)
    table.setValue({frame, kF0}, static_cast<std::int32_t>(1000 + table.time(frame) / 10));
  return doc;
}

// A stand-in for a view: it holds cell addresses and the generation of the table it laid them
// out on, refreshes when the session says the table was rebuilt, and reads through the session.
class AddressHoldingView : public QObject {
public:
  // Only a reference to the session is kept, so the session must outlive the view; the tests
  // declare it first.
  AddressHoldingView(DocumentSession& session, std::vector<CellAddress> addresses)
      : m_session(session), m_addresses(std::move(addresses)), m_columns(session.document()) {
    // Passing this as the context ends the connection with the view, so the lambda cannot run on a
    // destroyed object.
    connect(&session, &DocumentSession::tableRebuilt, this,
            [this] { m_columns.refresh(m_session.document()); });
  }

  // The f0 values under the held addresses; -1 where the address names no cell.
  std::vector<int> read() const {
    std::vector<int> values;
    for (const CellAddress& address : m_addresses) {
      values.push_back(m_columns.value(m_session.document(), address).value_or(-1));
    }
    return values;
  }

private:
  DocumentSession& m_session;
  std::vector<CellAddress> m_addresses;
  // Remembers which table the addresses belong to; without the refresh after a rebuild it would
  // find no cells in the new table.
  FrameColumns m_columns;
};

class SessionTest : public ::testing::Test {
protected:
  // Playback ends here, while the log and the counter used by the output factory still exist.
  void TearDown() override { workstation->player.stopPlay(); }

  // This counter and the log are declared before the workstation, so they are destroyed after the
  // fixture has released it.
  std::atomic<int> outputsMade = 0;
  std::shared_ptr<CaptureLog> played = std::make_shared<CaptureLog>();
  // The sessions' player plays into `played`.
  std::shared_ptr<Workstation> workstation =
      std::make_shared<Workstation>([this]() -> std::unique_ptr<AudioOutput> {
        ++outputsMade;
        return std::make_unique<CaptureAudioOutput>(CaptureSettings{}, played);
      });
};

} // namespace

TEST_F(SessionTest, AViewHoldingCellAddressesReadsTheRightCellsThroughEveryRebuild) {
  TempDir folder;
  DocumentSession session(numberedDocument());
  // Revert needs a saved file to go back to, and this one holds the untouched numbers 1002, 1005
  // and 1020.
  ASSERT_TRUE(session.saveTo(folder / "saved.stk", nullptr));
  AddressHoldingView view(session, {{2, kF0}, {5, kF0}, {20, kF0}});
  ASSERT_EQ(view.read(), (std::vector<int>{1002, 1005, 1020}));

  // Three frames in front: the places now hold frames that were three places further left.
  ASSERT_TRUE(session.edit([&](MyDocument& d) {
    d._nindexModifyColumn = kAtBeginning;
    d._nDurationModifyColumn = 30;
    return ColumnCommands(d).modifyColumns({});
  }));
  // Address 2 now falls on a new frame with the default 1000; address 5 shows old frame 2, and
  // address 20 old frame 17.
  EXPECT_EQ(view.read(), (std::vector<int>{1000, 1002, 1017}));

  // Frames 1 ... 4 removed (the three new ones and the old first): the old ones move back.
  ASSERT_TRUE(session.edit(
      [&](MyDocument& d) {
        return ColumnCommands(d)._editRemoveColumns({1, 4});
      },
      "OK"));
  // Of 23 frames 19 remain. Old frame 3 is now at place 2, old frame 6 at place 5, and place 20 no
  // longer exists, hence -1.
  EXPECT_EQ(view.read(), (std::vector<int>{1003, 1006, -1}));

  // Takes back the removal only, so the three inserted frames are still in front.
  session.undo();
  EXPECT_EQ(view.read(), (std::vector<int>{1000, 1002, 1017}));

  // A value typed meanwhile is read where it was typed, until revert brings the saved table.
  ASSERT_TRUE(session.edit(
      [&](MyDocument& d) {
        return TypedEdit(d).setObjectValue("2222", {5, kF0});
      },
      "OK"));
  EXPECT_EQ(view.read(), (std::vector<int>{1000, 2222, 1017}));
  session.revertDocumentToSaved();
  QMessageBox* question = nullptr;
  // The revert call returns before the question is answered, so the box has to be waited for and
  // its button clicked here.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
      5000));
  for (QAbstractButton* button : question->buttons())
    if (button->text() == "Revert") button->click(); // the unsaved edits go
  EXPECT_EQ(view.read(), (std::vector<int>{1002, 1005, 1020}));
}

TEST_F(SessionTest, AnAddressOfAReplacedTableNamesNoCellUntilTheViewRefreshes) {
  DocumentSession session(numberedDocument());
  FrameColumns stale(session.document());
  ASSERT_EQ(stale.cell(session.document(), {5, kF0})->_nValue, 1005);
  session.undo(); // nothing to undo, yet the session rebuilds
  changeDocument(session, [](MyDocument& document) { document.buildFrameTable(); });
  // Frame 5 exists in the new table too; it is the outdated generation that makes the lookup give
  // nothing.
  EXPECT_EQ(stale.cell(session.document(), {5, kF0}), std::nullopt);
  stale.refresh(session.document());
  // The rebuilt table holds the default 1000 and not the numbered 1005, which shows that the new
  // cells are read.
  EXPECT_EQ(stale.cell(session.document(), {5, kF0})->_nValue, 1000);
}

namespace {

// A stand-in for an analysis window: it holds the session and computes spectrograms of the
// current signal in the background, again and again until it is told to stop.
class AnalysingWindow : public QWidget {
public:
  explicit AnalysingWindow(std::shared_ptr<DocumentSession> session)
      : m_session(std::move(session)) {
    // Closing destroys the window, and with it the job and its hold on the session.
    setAttribute(Qt::WA_DeleteOnClose);
    m_session->addWindow(this);
  }

  // Analyses until told to stop; `ended` is set as the run returns.
  void analyse(std::promise<void>& started, std::atomic<bool>& ended) {
    // Signal and settings are taken here, on the calling thread, so the worker never touches the
    // session or its document. The promise and the flag are captured by reference and must outlive
    // the run.
    const SharedSignal signal = sharedSignalOf(m_session->document().getChannel(kCurrentChannel));
    const AnalysisSettings settings = m_session->document().m_analysis;
    m_job.start(
        [signal, settings, &started, &ended](std::stop_token stop) {
          // A promise can be set only once, so each call needs a fresh one.
          started.set_value();
          int runs = 0;
          // The stop token is also passed into the computation, so a request need not wait for a
          // whole spectrogram to finish.
          for (; !stop.stop_requested(); ++runs)
            computeSpectrogram(signal.span(), signal.sampleRate, settings, {}, 0, stop);
          ended = true;
          return runs;
        },
        [](int) { ADD_FAILURE() << "a cancelled run delivers nothing"; });
  }

private:
  std::shared_ptr<DocumentSession> m_session;
  // Declared after the session pointer and so destroyed before it: the job ends while the document
  // is still held.
  AnalysisJob<int> m_job;
};

} // namespace

TEST_F(SessionTest, ClosingAWindowWhileItsAnalysisRunsStopsAndJoinsTheRun) {
  auto session = std::make_shared<DocumentSession>(numberedDocument());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isSynthesizing(); }, 5000));
  std::weak_ptr<DocumentSession> watched = session;

  QPointer<AnalysingWindow> window = new AnalysingWindow(session);
  session.reset(); // the window alone keeps the document now
  window->show();
  std::promise<void> started;
  std::atomic<bool> ended = false;
  window->analyse(started, ended);
  // Without this wait the window could close before the worker had begun, and stopping a running
  // analysis would go untested.
  started.get_future().wait();

  window->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
  EXPECT_TRUE(ended) << "the run was stopped and waited for before the window went";
  EXPECT_TRUE(watched.expired()) << "the document went with its last window";
  // Gives a result that was wrongly posted the chance to arrive and trigger the failure in the
  // delivery callback.
  QCoreApplication::processEvents();
}

TEST_F(SessionTest, PlayingSynthesizesOnAWorkerOnceAndAPressDuringTheRunRestartsCleanly) {
  DocumentSession session(numberedDocument(), {}, workstation);
  const MyDocument& doc = session.document();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isSynthesizing(); }, 5000));
  ASSERT_TRUE(session.edit([&](MyDocument& d) {
    d._nindexModifyColumn = kAtEnd;
    // Makes the synthesis long enough for the second press to come while the first run is under
    // way.
    d._nDurationModifyColumn = 60000; // a minute of table
    return ColumnCommands(d).modifyColumns({});
  }));
  ASSERT_TRUE(session.needsSynthesis());

  // Counts the signals installed in the current channel, so a second synthesis would show up as 2.
  int installed = 0;
  QObject::connect(&session, &DocumentSession::channelChanged,
                   [&](int channel) { installed += channel == kCurrentChannel; });
  session.PlayCurrent();
  session.PlayCurrent();
  ASSERT_TRUE(QTest::qWaitFor([&] { return played->bufferCount() > 0; }, 10000));
  EXPECT_EQ(installed, 1) << "one synthesis served both presses";
  EXPECT_EQ(outputsMade, 1) << "the first press was superseded before it opened a device";
  EXPECT_FALSE(session.needsSynthesis());
  const Channels& current = doc.getChannel(kCurrentChannel);
  // The original 200 ms and the added 60 s make 60.2 s at 11025 Hz, 663705 samples.
  EXPECT_EQ(current.m_dwFileLength, 11025.0 * 60.2);
  const std::vector<float> start = played->samples();
  // Guards the comparison below, which reads 512 samples from the start of what was played.
  ASSERT_GE(start.size(), 512u);
  EXPECT_TRUE(std::equal(start.begin(), start.begin() + 512, current.m_hData->as<float>().begin()));
}

TEST_F(SessionTest, ASynthesisThatFailsBeforeAPlayIsShown) {
  QWidget window;
  window.show();
  DocumentSession session(numberedDocument());
  session.addWindow(&window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isSynthesizing(); }, 5000));
  changeDocument(session,
                 [](MyDocument& document) {
                   document.getChannel(kCurrentChannel).m_dLengthMS = 1e300; // no such block exists
                 },
                 {.view = TableUpdate::View::Reload, .synthesize = true});
  // The changed document is marked for synthesis, so the play has to synthesize first and meets
  // the impossible length there.
  session.PlayCurrent();
  QMessageBox* box = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 5000));
  EXPECT_EQ(box->windowTitle(), "Error in synthesis");
  EXPECT_TRUE(box->text().startsWith("The table lasts ")) << box->text().toStdString();
  box->close();
}

TEST_F(SessionTest, ASynthesisThatClipsSaysHowManySamplesItClipped) {
  DocumentSession session(numberedDocument());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isSynthesizing(); }, 5000));
  // Connected only after the opening run has finished, so the single message expected below
  // belongs to the loud run.
  QStringList messages;
  QObject::connect(&session, &DocumentSession::statusMessage,
                   [&](const QString& message) { messages.push_back(message); });
  changeDocument(session,
                 [](MyDocument& document) {
                   FrameTable& table = document._dataTableDictionary;
                   for (std::int32_t frame = 0; frame < table.size(); ++frame) {
                     table.setValue({frame, kGAIN}, 85);
                     table.setValue({frame, kAV}, 70);
                   }
                 },
                 {.view = TableUpdate::View::Reload, .synthesize = true});
  session.makeCurrentSignal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isSynthesizing(); }, 5000));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("The synthesis clipped ")) << messages[0].toStdString();
  // 2205 samples are 200 ms at 11025 Hz, the whole signal.
  EXPECT_TRUE(messages[0].endsWith(" of 2205 samples at full scale: lower the gain or the source "
                                   "amplitudes"));
}

TEST_F(SessionTest, ARunThatASecondRunSupersedesLeavesTheCarryStateAsItWas) {
  DocumentSession session(numberedDocument(), {}, workstation);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isSynthesizing(); }, 5000));
  // A copy, since the runs below move the workstation's own state on.
  const KlattCarryState before = workstation->carry.carried();
  ASSERT_NE(before, KlattCarryState{}) << "the opening run handed its end state on";

  // Both runs start before either can deliver: the first one's signal is never installed.
  session.edit([](MyDocument& d) { return TypedEdit(d).setObjectValue("1300", {4, kF0}); });
  session.makeCurrentSignal();
  session.edit([](MyDocument& d) { return TypedEdit(d).setObjectValue("1400", {4, kF0}); });
  // Copies the table with 1400 in it, the state the second run works on, for the separate run
  // below.
  MyDocument second = session.document();
  session.makeCurrentSignal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.needsSynthesis(); }, 5000));

  // What one run of the second table from the state before gives, and nothing else.
  KlattCarryState carry = before;
  std::ostringstream log;
  // The run updates the carry state in place, so afterwards it holds the end state the workstation
  // should have too.
  const SynthesisResult alone = runSynthesis(prepareSynthesis(second), carry, log);
  EXPECT_EQ(workstation->carry.carried(), carry);
  const auto installed = session.document().getChannel(kCurrentChannel).m_hData->as<float>();
  const auto expected = alone.samples->as<float>();
  EXPECT_TRUE(std::equal(installed.begin(), installed.end(), expected.begin(), expected.end()));
}

TEST_F(SessionTest, RunsOfTheSameTableDifferUnlessEveryRunStartsFromTheSameNoise) {
  DocumentSession session(numberedDocument(), {}, workstation);
  const auto synthesizeAgain = [&] {
    // The edit changes no cell; returning an update that asks for synthesis is enough to make the
    // signal count as out of date.
    session.edit([](MyDocument&) { return TableUpdate{.synthesize = true}; });
    session.makeCurrentSignal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session.needsSynthesis(); }, 5000));
    const auto samples = session.document().getChannel(kCurrentChannel).m_hData->as<float>();
    return std::vector<float>(samples.begin(), samples.end());
  };
  synthesizeAgain();
  // The order in which the two calls run does not matter, as only their difference is checked.
  EXPECT_NE(synthesizeAgain(), synthesizeAgain()) << "the noise runs on from run to run";

  workstation->carry.setSameNoiseInEveryRun(true);
  const std::vector<float> same = synthesizeAgain();
  EXPECT_EQ(synthesizeAgain(), same);
  // A default state stands for the very first run, which each run must now match sample for
  // sample.
  KlattCarryState fresh;
  std::ostringstream log;
  MyDocument copy = session.document();
  const SynthesisResult alone = runSynthesis(prepareSynthesis(copy), fresh, log);
  const auto expected = alone.samples->as<float>();
  EXPECT_EQ(same, std::vector<float>(expected.begin(), expected.end()))
      << "as from the first state";
}

TEST_F(SessionTest, TheTableModelAndTheCommandsGoWhileTheDocumentIsStillThere) {
  auto session = std::make_shared<DocumentSession>(numberedDocument(), QString(), workstation);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session->needsSynthesis(); }, 5000));
  // The document alone holds its signal: the signal lives exactly as long as the document.
  const std::weak_ptr<const MemoryBlock> documentAlive =
      session->document().getChannel(kCurrentChannel).m_hData;
  std::vector<bool> seen;
  // Records at each destruction whether the document's signal still exists; the weak pointer does
  // not keep it alive.
  auto whenGone = [&] { seen.push_back(!documentAlive.expired()); };
  QObject::connect(&session->tableModel(), &QObject::destroyed, whenGone);
  for (QAction* command : session->actions())
    QObject::connect(command, &QObject::destroyed, whenGone);
  const std::size_t commands = static_cast<std::size_t>(session->actions().size());
  session.reset();
  // One entry for the table model and one for each command, all true: each was destroyed once, and
  // before the document.
  EXPECT_EQ(seen, std::vector<bool>(1 + commands, true));
  EXPECT_TRUE(documentAlive.expired());
}
