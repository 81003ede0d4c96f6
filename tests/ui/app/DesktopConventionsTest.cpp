/*
 * Checks the desktop behaviour around documents: the recent files list and its menu, files dropped
 * on a window, and the keyboard shortcuts. Each test works with a running application and a
 * temporary folder of its own, while the recent files are stored outside both and have to be
 * cleared before each test. Opened documents are found by searching the application's top-level
 * windows for a visible one with the expected file.
 */
#include "ModalWait.h"
#include "TempDir.h"
#include "document/DocumentOpen.h"
#include "document/MyDocument.h"
#include "ui/app/RecentFiles.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DesktopConventions : public ::testing::Test {
protected:
  // The list outlives any RecentFiles instance, so entries left by an earlier test would otherwise
  // show up in this one.
  void SetUp() override { RecentFiles().clear(); }
  void TearDown() override {
    // Changes are discarded in every main window before any is closed, so none still has unsaved
    // changes when it is asked to close.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<mainWindowController*>(widget))
        window->session().discardChanges();
    QApplication::closeAllWindows();
  }

  // A saved table `name`.stk in the folder.
  fs::path savedTable(const char* name) {
    const fs::path path = folder / (std::string(name) + ".stk");
    std::string error;
    // A failed save is reported with its message but does not stop the test; the path is returned
    // either way.
    EXPECT_EQ(newDocument({})->saveToURL(path, &error), 1) << error;
    return path;
  }

  // Drops the files on the window as a file manager would.
  void drop(mainWindowController* window, const std::vector<fs::path>& files) {
    // Both events only point to this data, so it has to live until the drop has been handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const fs::path& file : files)
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data.setUrls(urls);
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    // The window must accept the files on entry before they are dropped. A failure here leaves
    // only this helper, and the calling test goes on.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &dropped);
  }

  // Members are destroyed in reverse order, so the application goes before the folder holding its
  // documents.
  TempDir folder;
  VeltranoApplication app;
};

} // namespace

TEST_F(DesktopConventions, RecentFilesKeepTheTenLastNewestFirstAcrossSessions) {
  // Of take0 to take11 the ten newest stay, take2 to take11. Adding take5 again moves it to the
  // front instead of listing it twice or pushing out take2.
  for (int i = 0; i < 12; ++i)
    RecentFiles().add(folder / ("take" + std::to_string(i) + ".stk"));
  RecentFiles().add(folder / "take5.stk");
  const QStringList files = RecentFiles().files(); // a new instance: what is stored
  ASSERT_EQ(files.size(), RecentFiles::kMostFiles);
  EXPECT_TRUE(files.front().endsWith("take5.stk"));
  EXPECT_TRUE(files[1].endsWith("take11.stk"));
  EXPECT_EQ(files.count(QString::fromStdString((folder / "take5.stk").string())), 1);
  // The ending is part of the search, so take11.stk does not count as a match.
  EXPECT_FALSE(files.join(' ').contains("take1.stk")) << "the oldest went";
}

TEST_F(DesktopConventions, OpenRecentReopensWhatWasOpenedOrSaved) {
  const fs::path opened = savedTable("opened");
  QPointer<mainWindowController> window = app.openDocument(opened);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->saveDocumentTo(folder / "saved.stk"));
  EXPECT_EQ(window->statusBar()->currentMessage(),
            "Saved " + QString::fromStdString((folder / "saved.stk").string()));
  window->close();
  // The window is deleted some time after close, so the test waits for that before looking for a
  // reopened one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));

  QPointer<mainWindowController> other = app.newDocument();
  auto* recent = other->menuBar()->findChild<QMenu*>("openRecent:");
  ASSERT_NE(recent, nullptr);
  // Stands in for the user opening the menu, so its entries are read as they would be shown.
  emit recent->aboutToShow();
  QStringList titles;
  for (QAction* action : recent->actions())
    if (!action->isSeparator()) titles.push_back(action->text());
  EXPECT_EQ(titles, (QStringList{"saved.stk", "opened.stk", "&Clear Menu"}));
  // The first entry is the newest, saved.stk.
  recent->actions().front()->trigger();
  bool reopened = false;
  // The file may open in a new window or in the untitled one, so all top-level windows are
  // searched.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<mainWindowController*>(widget))
      reopened = reopened || (w->isVisible() && w->document().fileURL == folder / "saved.stk");
  EXPECT_TRUE(reopened);
}

TEST_F(DesktopConventions, DroppedFilesOpenAndADroppedRecordingMayBecomeTheModel) {
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  const fs::path table = savedTable("dropped");
  const fs::path recording = folder / "voice.wav";
  fs::copy_file(fs::path(VELTRANO_TEST_DATA_DIR) / "mono16_22050.wav", recording);

  // Queued before the drop because sendEvent handles the drop synchronously: the question has to
  // be answered from within the alert's own event loop.
  QTimer::singleShot(0, [] {
    QMessageBox* box = waitForModal<QMessageBox>();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons())
      if (button->text() == "Load as Model") button->click();
  });
  drop(window, {recording, table});
  // The recording's rate of 22050 Hz in the model channel shows that it was loaded there.
  EXPECT_EQ(window->document().getChannel(kModelChannel).m_dSampleRate, 22050.0);
  EXPECT_EQ(window->document().fileURL, fs::path()) << "the table stayed the untitled one";
  bool tableOpened = false;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<mainWindowController*>(widget))
      tableOpened = tableOpened || (w->isVisible() && w->document().fileURL == table);
  EXPECT_TRUE(tableOpened);
}

TEST_F(DesktopConventions, SaveAsAndThePlayCommandsHaveTheirKeys) {
  QPointer<mainWindowController> window = app.newDocument();
  ASSERT_NE(window, nullptr);
  // Other shortcuts may exist beside the expected one, so the test asks only whether the list
  // contains it.
  EXPECT_TRUE(window->command("saveDocumentAs:")
                  ->shortcuts()
                  .contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
  EXPECT_TRUE(window->command("_PlayCurrent:")->shortcuts().contains(QKeySequence(Qt::Key_F5)));
  EXPECT_TRUE(window->command("_PlayPrevious:")->shortcuts().contains(QKeySequence(Qt::Key_F6)));
  EXPECT_TRUE(window->command("_PlayAudio:")->shortcuts().contains(QKeySequence(Qt::Key_F7)));
}
