/*
 * Opens, saves, reverts and loads files through the application's windows and checks the files on
 * disk, the titles and the questions asked. A box that holds up the call that opens it is answered
 * by a zero timer armed before that call; a box that stays up after its call has returned is found
 * with waitForModal() and clicked afterwards. Most tests work on a temporary folder with a
 * recording and perhaps a saved table, told from a new one by its first f0. The last test runs the
 * built program as a separate process.
 */
#include "DocumentWindows.h"
#include "FrameReadout.h"
#include "ModalWait.h"
#include "SessionChanges.h"
#include "TempDir.h"
#include "document/ConfigurationFile.h"
#include "document/ConfigurationImage.h"
#include "document/DocumentOpen.h"
#include "document/MyDocument.h"
#include "ui/analysis/FFTLPCController.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/aboutApp.h"
#include "ui/app/mainWindowController.h"
#include "ui/dataentry/dataentryGraphicalController.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Binary mode makes the before and after comparisons exact to the byte. A file that cannot be read
// gives an empty string.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A recording take.wav and, when asked, a table saved for it as take.stk whose first f0 is
// 1234 (a new table for the recording would have the default there).
struct RecordingFolder {
  // The folder member is already built when this body runs, so both paths are valid here.
  explicit RecordingFolder(bool withTable) {
    fs::copy_file(fs::path(VELTRANO_TEST_DATA_DIR) / "mono16_22050.wav", recording());
    if (!withTable) return;
    // Goes through the document alone, with no window, so no question is asked and nothing stays
    // open.
    std::unique_ptr<MyDocument> doc = openDocumentFile(recording(), {});
    doc->_dataTableDictionary.setValue(addressOf(*doc, "10", kF0), 1234);
    std::string error;
    // saveToURL() returns 1 on success. EXPECT is used because a GoogleTest ASSERT contains a
    // return with a value type that a constructor does not allow.
    EXPECT_EQ(doc->saveToURL(table(), &error), 1) << error;
  }
  fs::path recording() const { return folder / "take.wav"; }
  fs::path table() const { return folder / "take.stk"; }
  TempDir folder;
};

// Clicks the button titled `text` of the next message box, once it is up.
void answerNextBox(const QString& text) {
  // Returns at once. The timer fires in the next event loop to run, normally that of the box
  // itself, so this must be called before the command that asks. `text` is captured by value
  // because the caller's string may be gone by then.
  QTimer::singleShot(0, [text] {
    QMessageBox* box = waitForModal<QMessageBox>();
    ASSERT_NE(box, nullptr) << text.toStdString();
    // A title that matches no button clicks nothing and leaves the box up. Cancel is also found by
    // its role, since the label of a standard button comes from Qt or the platform and may carry a
    // mnemonic, as in "&Cancel".
    for (QAbstractButton* button : box->buttons())
      if (button->text() == text ||
          (text == "Cancel" && button == box->button(QMessageBox::Cancel)))
        button->click();
  });
}

class RecordingsAndWindows : public ::testing::Test {
protected:
  // The application object is a fixture member and is destroyed after this, so the windows close
  // while it still exists.
  void TearDown() override { closeDocumentWindowsUnasked(); }
  // Yes to reverting, then `answer` to the question about a window's unsaved changes.
  void revertToDefaultConfigurationAnswering(const QString& answer) {
    // Armed before the command below, which waits for the answer to its question.
    QTimer::singleShot(0, [answer] {
      QMessageBox* revert = waitForModal<QMessageBox>();
      ASSERT_NE(revert, nullptr);
      for (QAbstractButton* button : revert->buttons())
        if (button->text() == "Yes") button->click();
      // Armed only after Yes: any earlier, it could take the revert question for the box it has to
      // answer.
      answerNextBox(answer);
    });
    app.fileRevertDefaultConfiguration();
  }
  // Reads the cell that RecordingFolder sets: 1234 means the saved table, 1000 a new one.
  int firstF0(mainWindowController* window) {
    return frameAt(window->document(), "10")[kF0]._nValue;
  }

  VeltranoApplication app;
};

} // namespace

TEST_F(RecordingsAndWindows, AReopenedTableGetsTheRecordingBesideItAsItsModel) {
  RecordingFolder files(true);
  QPointer<mainWindowController> window = app.openDocument(files.table());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(firstF0(window), 1234);
  // One second at 22050 Hz, so the samples come from take.wav although only take.stk was opened.
  EXPECT_EQ(window->document().getChannel(kModelChannel).m_dwFileLength, 22050.0);
  EXPECT_EQ(window->statusBar()->currentMessage(), "Loaded take.wav beside it as the model");
  window->validateCommands();
  EXPECT_TRUE(window->command("_PlayAudio:")->isEnabled());
  // Attaching the recording is no edit; the table must not ask to be saved because of it.
  EXPECT_FALSE(window->isWindowModified());
}

TEST_F(RecordingsAndWindows, ARecordingWithASavedTableOpensThatTableWhenAskedTo) {
  RecordingFolder files(true);
  // Has to come before the opening, which returns only when the question is answered.
  answerNextBox("Open Saved Table");
  QPointer<mainWindowController> window = app.openDocument(files.recording());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(firstF0(window), 1234);
  // The document takes the table's name, not that of the recording it was opened through.
  EXPECT_EQ(window->windowTitle(), "take.stk[*]");
  EXPECT_EQ(window->document().getChannel(kModelChannel).m_dwFileLength, 22050.0);
}

TEST_F(RecordingsAndWindows, ANewTableForARecordingAsksBeforeItsFirstSaveReplacesTheSavedOne) {
  RecordingFolder files(true);
  // The bytes of the earlier table, to prove that it is untouched until Replace is chosen.
  const std::string saved = bytesOf(files.table());
  answerNextBox("New Table");
  QPointer<mainWindowController> window = app.openDocument(files.recording());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(firstF0(window), 1000);

  // Cancel must both make the save return false and leave the file as it was.
  answerNextBox("Cancel");
  EXPECT_FALSE(window->saveDocument());
  EXPECT_EQ(bytesOf(files.table()), saved) << "the earlier table is intact";

  answerNextBox("Replace");
  EXPECT_TRUE(window->saveDocument());
  EXPECT_NE(bytesOf(files.table()), saved);
  // No answer is armed for this save, so it has to go through without a question.
  EXPECT_TRUE(window->saveDocument()) << "once saved there, the location is the document's";
}

TEST_F(RecordingsAndWindows, SavingOverAReadOnlyFileAsksFirstAndKeepsItReadOnly) {
  RecordingFolder files(true);
  QPointer<mainWindowController> window = app.openDocument(files.table());
  ASSERT_NE(window, nullptr);
  const std::string saved = "another program's table";
  // Changes the file behind the open document's back. It has to be written before the next line
  // takes the write permission away.
  std::ofstream(files.table(), std::ios::binary) << saved;
  // Read permission for owner, group and others, and write permission for none.
  fs::permissions(files.table(), fs::perms(0444));

  answerNextBox("Cancel");
  EXPECT_FALSE(window->saveDocument());
  EXPECT_EQ(bytesOf(files.table()), saved);

  answerNextBox("Overwrite");
  EXPECT_TRUE(window->saveDocument());
  EXPECT_NE(bytesOf(files.table()), saved);
  // The contents are replaced, yet the mode is again 0444: the save must restore it after writing.
  EXPECT_EQ(fs::status(files.table()).permissions(), fs::perms(0444));
}

TEST_F(RecordingsAndWindows, SaveAsNeverWritesATableOverARecordingAndGivesItTheStkExtension) {
  RecordingFolder files(false);
  const std::string recording = bytesOf(files.recording());
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);

  // The refusal comes as the return value at once; the box is still up afterwards and is closed
  // below.
  EXPECT_FALSE(window->saveAsParameterFile(files.recording()));
  QMessageBox* refusal = waitForModal<QMessageBox>();
  ASSERT_NE(refusal, nullptr);
  EXPECT_TRUE(refusal->text().startsWith("\"take.wav\" is a recording"))
      << refusal->text().toStdString();
  refusal->buttons().front()->click();
  EXPECT_EQ(bytesOf(files.recording()), recording);

  // A recording under another name is still a recording.
  fs::copy_file(files.recording(), files.folder / "take.sound");
  // The copy has the same bytes and only another extension, so it can be recognized by its
  // contents alone.
  EXPECT_FALSE(window->saveAsParameterFile(files.folder / "take.sound"));
  waitForModal<QMessageBox>()->buttons().front()->click();
  EXPECT_EQ(bytesOf(files.folder / "take.sound"), recording);

  // The extension is added, not exchanged: notes.txt becomes notes.txt.stk, and no file of the
  // plain name is left behind.
  EXPECT_TRUE(window->saveAsParameterFile(files.folder / "notes.txt"));
  EXPECT_TRUE(fs::exists(files.folder / "notes.txt.stk"));
  EXPECT_FALSE(fs::exists(files.folder / "notes.txt"));
}

TEST_F(RecordingsAndWindows, AFileThatIsOpenAlreadyBringsItsWindowToTheFront) {
  RecordingFolder files(true);
  QPointer<mainWindowController> first = app.openDocument(files.table());
  ASSERT_NE(first, nullptr);
  // Comparing the pointers shows that no second window was made for the same file.
  EXPECT_EQ(app.openDocument(files.table()), first.data());
  answerNextBox("Open Saved Table");
  // The recording leads to the question first; choosing the saved table then finds it open
  // already.
  EXPECT_EQ(app.openDocument(files.recording()), first.data());
}

TEST_F(RecordingsAndWindows, ARecordingsTableSavedElsewhereIsNotRaisedForTheRecording) {
  RecordingFolder files(true);
  answerNextBox("New Table");
  QPointer<mainWindowController> fromRecording = app.openDocument(files.recording());
  ASSERT_NE(fromRecording, nullptr);
  // While the new table has no file, it counts as the recording's document and is raised without a
  // question.
  EXPECT_EQ(app.openDocument(files.recording()), fromRecording.data()) << "not saved yet";
  const TempDir elsewhere;
  // From here on the document belongs to draft.stk, so the recording no longer leads to this
  // window.
  ASSERT_TRUE(fromRecording->saveDocumentTo(elsewhere / "draft.stk"));

  QString asked;
  // Written out instead of using answerNextBox(), because the text of the question is needed as
  // well.
  QTimer::singleShot(0, [&asked] {
    QMessageBox* box = waitForModal<QMessageBox>();
    ASSERT_NE(box, nullptr);
    asked = box->text();
    box->button(QMessageBox::Cancel)->click();
  });
  // Cancel opens nothing, which the caller sees as null.
  EXPECT_EQ(app.openDocument(files.recording()), nullptr);
  EXPECT_EQ(asked, "\"take.stk\" holds a table saved for \"take.wav\".");
  EXPECT_EQ(app.openDocument(elsewhere / "draft.stk"), fromRecording.data()) << "its own file";
}

TEST_F(RecordingsAndWindows, TheDocumentsWindowsTitlesFollowSaveAs) {
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  DocumentSession& session = window->session();
  // Three kinds of child windows, opened while the document has no name, so each must follow the
  // change of title later.
  const QList<QWidget*> children = {FFTLPCController::open(session, 3),
                                    SpectrogramPitchController::open(session, kCurrentChannel),
                                    openDataEntryWindow<dataentryGraphicalController>(session)};
  for (QWidget* child : children) {
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->windowTitle().endsWith("Untitled")) << child->windowTitle().toStdString();
  }
  const TempDir folder;
  ASSERT_TRUE(window->saveDocumentTo(folder / "vowel.stk"));
  for (QWidget* child : children)
    EXPECT_TRUE(child->windowTitle().endsWith("vowel.stk")) << child->windowTitle().toStdString();
}

TEST_F(RecordingsAndWindows, NewWindowsCascade) {
  QPointer<mainWindowController> first = app.newDocument();
  QPointer<mainWindowController> second = app.newDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // One cascade step is 24 pixels to the right and 24 down.
  EXPECT_EQ(second->pos() - first->pos(), QPoint(24, 24));
  // However many open, each stays on the screen.
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // Makes twelve windows in all. Without a limit the last would lie 11 * 24 = 264 pixels right of
  // and below the first, so both the corner and the bottom edge are checked against the free
  // screen area.
  for (int more = 0; more < 10; ++more) {
    mainWindowController* window = app.newDocument();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(available.contains(window->frameGeometry().topLeft())) << more;
    EXPECT_LE(window->frameGeometry().bottom(), available.bottom()) << more;
  }
}

TEST_F(RecordingsAndWindows, ADocumentsChildWindowsCascadeInsteadOfCoveringEachOther) {
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  DocumentSession& session = window->session();
  // The last window repeats the second one's kind and channel, the case where two would most
  // easily get the same place.
  const QList<QWidget*> children = {FFTLPCController::open(session, 3),
                                    SpectrogramPitchController::open(session, kCurrentChannel),
                                    openDataEntryWindow<dataentryGraphicalController>(session),
                                    SpectrogramPitchController::open(session, kCurrentChannel)};
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // Compares each window with those opened before it, so each pair is checked once. The distance
  // is the sum of the horizontal and vertical offsets: a full step of (24, 24) gives 48, and 24 is
  // the least allowed.
  for (int i = 0; i < children.size(); ++i) {
    ASSERT_NE(children[i], nullptr);
    EXPECT_TRUE(available.contains(children[i]->frameGeometry().topLeft())) << i;
    // No two corners less than a cascade step apart.
    for (int j = 0; j < i; ++j)
      EXPECT_GE((children[i]->pos() - children[j]->pos()).manhattanLength(), 24)
          << i << " covers " << j;
  }
}

TEST_F(RecordingsAndWindows, RevertIsOfferedRightAfterOpeningAParameterFile) {
  TempDir folder;
  fs::copy_file(fs::path(VELTRANO_TEST_DATA_DIR) / "builtin-v50.stk", folder / "table.stk");
  QPointer<mainWindowController> window = app.openDocument(folder / "table.stk");
  ASSERT_NE(window, nullptr);
  // The command's state is brought up to date through the session, without any edit or save before
  // it.
  window->session().validateActions();
  EXPECT_TRUE(window->command("revertDocumentToSaved:")->isEnabled());
}

TEST_F(RecordingsAndWindows, LoadModelLoadsARecordingIntoTheOpenTable) {
  RecordingFolder files(false);
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  DocumentSession& session = window->session();
  // The table as text, to show later that loading a model alone changes none of it.
  const std::string table = parameterTextOf(window->document());
  window->session().discardChanges();

  // Returns true with the question about the lengths still open; the model is loaded whatever the
  // answer.
  ASSERT_TRUE(session.loadModel(files.recording()));
  QMessageBox* question = waitForModal<QMessageBox>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->text(), "The model lasts 1000 ms, the table 200 ms.");
  for (QAbstractButton* button : question->buttons())
    if (button->text() == "Keep Table") button->click();
  // The rate of the recording, which proves that the model is there although the table was kept.
  EXPECT_EQ(window->document().getChannel(kModelChannel).m_dSampleRate, 22050.0);
  EXPECT_EQ(parameterTextOf(window->document()), table);
  EXPECT_EQ(window->statusBar()->currentMessage(), "Loaded take.wav as the model");
  window->validateCommands();
  EXPECT_TRUE(window->command("_PlayAudio:")->isEnabled());

  std::ofstream(files.folder / "notes.txt") << "no sound";
  EXPECT_FALSE(session.loadModel(files.folder / "notes.txt"));
  QMessageBox* box = waitForModal<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains("notes.txt")) << box->text().toStdString();
  box->buttons().front()->click();
  // A failed load must leave the earlier model in place and not empty the channel.
  EXPECT_EQ(window->document().getChannel(kModelChannel).m_dSampleRate, 22050.0);
}

TEST_F(RecordingsAndWindows, LoadModelLaysTheTableOutOverALongerModelAsOneUndoableEdit) {
  RecordingFolder files(false);
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  // Marks the last frame of the 200 ms table, so that the frames added after it can be traced back
  // to it.
  changeDocument(window->session(), [](MyDocument& document) {
    document._dataTableDictionary.setValue(addressOf(document, "200", kF1), 640);
  });
  const MyDocument& document = window->document();
  // Taken after that edit, so undoing the layout has to return to the table with 640 in it.
  const std::string table = parameterTextOf(document);

  ASSERT_TRUE(window->session().loadModel(files.recording()));
  QMessageBox* question = waitForModal<QMessageBox>();
  ASSERT_NE(question, nullptr);
  for (QAbstractButton* button : question->buttons())
    if (button->text() == "Lay Out Table") button->click();
  const Channels& current = document.getChannel(kCurrentChannel);
  // 1000 ms at 10 ms a frame give 100 columns; the view shows 101 because its first one holds the
  // parameter names.
  EXPECT_EQ(current.m_nColumnNum, 100);
  EXPECT_EQ(current.m_dLengthMS, 1000.0);
  EXPECT_EQ(window->table().model()->columnCount(), 101);
  // "200" is the old last frame, "210" the first added one and "1000" the new end; the added
  // frames repeat the old last one.
  for (const char* key : {"200", "210", "1000"})
    EXPECT_EQ(frameAt(document, key)[kF1]._nValue, 640) << key;

  // A single undo has to bring back the whole table, so the layout must be one step in the
  // history.
  window->session().action("undo:")->trigger();
  EXPECT_EQ(parameterTextOf(document), table);
  window->session().action("redo:")->trigger();
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_nColumnNum, 100);
}

TEST_F(RecordingsAndWindows, AStartWithAFileThatCannotBeOpenedStillGivesAWindowToWorkIn) {
  TempDir folder;
  // The report about the missing file holds up start() until it is answered.
  answerNextBox("OK");
  EXPECT_EQ(app.start({QString::fromStdString((folder / "missing.stk").string())}), 1);
  bool documentWindow = false;
  // start() hands back no window, so a visible document window is looked for among all top-level
  // widgets.
  for (QWidget* widget : QApplication::topLevelWidgets())
    documentWindow =
        documentWindow || (qobject_cast<mainWindowController*>(widget) && widget->isVisible());
  EXPECT_TRUE(documentWindow);
}

TEST_F(RecordingsAndWindows, TheAboutWindowClosesWithItsButtonOrEscape) {
  // The first round clicks the button, the second presses Escape.
  for (bool escape : {false, true}) {
    app.aboutAppCommand();
    aboutApp* about = nullptr;
    // Only a visible window counts, so one that is closed but not yet deleted is passed over.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* a = qobject_cast<aboutApp*>(widget); a && a->isVisible()) about = a;
    ASSERT_NE(about, nullptr);
    // Becomes null when the window is deleted, so the wait below demands deletion and not just
    // hiding.
    QPointer<aboutApp> watched = about;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    if (escape)
      QTest::keyClick(about, Qt::Key_Escape);
    else
      QTest::mouseClick(about->closeButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 2000)) << escape;
  }
}

TEST_F(RecordingsAndWindows, RevertToDefaultConfigurationKeepsTheFileWhileAWindowStaysOpen) {
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  const fs::path configuration = applicationConfigurationPath();
  ASSERT_TRUE(fs::exists(configuration));
  // Without an edit there would be no question about unsaved changes to cancel.
  rewriteCells(window->session());
  revertToDefaultConfigurationAnswering("Cancel");
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(fs::exists(configuration)) << "a document still open keeps its settings' file";
}

TEST_F(RecordingsAndWindows, AConfigurationsUnusableAnalysisSettingsAreNamedWhenADocumentOpens) {
  // A document with the built-in settings, of which only the pitch step is then made unusable.
  MyDocument written;
  written.m_analysis.m_dPitchStepSize = 0;
  const std::vector<std::uint8_t> image = buildConfigurationImage(written);
  const fs::path configuration = applicationConfigurationPath();
  // The folder may not exist yet, and an output stream does not create it.
  fs::create_directories(configuration.parent_path());
  // Must be written before the document opens and reads it. The temporary stream closes at the end
  // of the statement, so the bytes are on disk by then.
  std::ofstream(configuration, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  QMessageBox* box = waitForModal<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "Settings Not Used");
  EXPECT_TRUE(box->text().contains("pitch.step_ms=0 (it takes values from 1 to 1000)"))
      << box->text().toStdString();
  box->buttons().front()->click();
  // A fresh MyDocument supplies the built-in value, so the test holds no number of its own.
  EXPECT_EQ(window->document().m_analysis.m_dPitchStepSize,
            MyDocument().m_analysis.m_dPitchStepSize)
      << "the built-in step stands in";
  // The path is the application's own and not in a temporary folder, so a file left here would be
  // read by the next document opened.
  fs::remove(configuration);
}

TEST_F(RecordingsAndWindows, ACancelledRevertToDefaultConfigurationClosesNoWindow) {
  // The window without changes could close without a question, so it is the one that shows whether
  // closing began too early.
  QPointer<mainWindowController> clean = app.newDocument();
  QPointer<mainWindowController> edited = app.newDocument();
  ASSERT_NE(clean, nullptr);
  ASSERT_NE(edited, nullptr);
  rewriteCells(edited->session());
  revertToDefaultConfigurationAnswering("Cancel");
  // Carries out pending deletions now, so that a window closed by mistake shows up as null below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(clean.isNull());
  EXPECT_TRUE(clean->isVisible()) << "asked before any window closed";
  EXPECT_TRUE(edited->isVisible());
  EXPECT_TRUE(fs::exists(applicationConfigurationPath()));

  // Discarding the changes closes every window, each asked once, and removes the file.
  revertToDefaultConfigurationAnswering("Discard");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A closed window may be deleted already or only hidden, so both count; the null test must come
  // first.
  EXPECT_TRUE(clean.isNull() || !clean->isVisible());
  EXPECT_TRUE(edited.isNull() || !edited->isVisible());
  EXPECT_FALSE(fs::exists(applicationConfigurationPath()));
}

TEST(WorkstationCommandLine, HelpAndVersionPrintAndExit) {
  QProcess version;
  // Runs the built program itself; it has to end by itself within ten seconds, without waiting for
  // a window to be closed.
  version.start(VELTRANO_APP_PATH, {"--version"});
  ASSERT_TRUE(version.waitForFinished(10000));
  EXPECT_EQ(version.exitCode(), 0);
  // trimmed() drops the line end, which differs between platforms.
  EXPECT_EQ(version.readAllStandardOutput().trimmed(), "Veltrano 1406");

  QProcess help;
  help.start(VELTRANO_APP_PATH, {"--help"});
  ASSERT_TRUE(help.waitForFinished(10000));
  EXPECT_EQ(help.exitCode(), 0);
  EXPECT_TRUE(help.readAllStandardOutput().contains("[FILE...]"));
}
