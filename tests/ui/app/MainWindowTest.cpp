/*
 * Checks what a document window looks like when it opens and how windows live side by side: sizes,
 * titles, tool tips, colours, menu commands, closing, and the alert for settings that can't be
 * saved. Each test creates its own application object before opening a window, and most open it
 * through one helper that waits until the window is on screen, since geometry and painting mean
 * little before that. Windows are held in a QPointer, which turns null once a closed window has
 * been deleted.
 */
#include "ModalWait.h"
#include "SessionChanges.h"
#include "TempDir.h"
#include "document/MyDocument.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/aboutApp.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <fstream>
#include <gtest/gtest.h>

namespace {

mainWindowController* openNewDocument(VeltranoApplication& app) {
  mainWindowController* window = app.newDocument();
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used in a
  // function that returns one.
  EXPECT_NE(window, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  return window;
}

} // namespace

TEST(MainWindow, ShowsTheNewDocumentsTable) {
  VeltranoApplication app;
  QPointer<mainWindowController> window = openNewDocument(app);
  mainTable& table = window->table();
  ASSERT_EQ(table.model()->rowCount(), 48);
  // The names column and 20 frames; at 10 ms each, the last title is "200".
  ASSERT_EQ(table.model()->columnCount(), 21);
  EXPECT_EQ(table.rowHeight(kF0), 14);
  EXPECT_EQ(table.rowHeight(kF8), 1); // hidden parameters are a sliver
  EXPECT_EQ(table.columnWidth(0), 50);
  EXPECT_EQ(table.model()->headerData(0, Qt::Horizontal).toString(), "param");
  EXPECT_EQ(table.model()->headerData(20, Qt::Horizontal).toString(), "200");
  EXPECT_EQ(window->width(), 1200);
  // Tall enough for every row where the screen has the room, and never taller than the screen.
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(window->frameGeometry().bottom(), available.bottom());
  // A window lower than the available screen had room to spare, so every row must fit. Otherwise
  // its height must be exactly the height available.
  if (window->height() < available.height())
    EXPECT_GE(table.viewport()->height(), table.verticalHeader()->length());
  else
    EXPECT_EQ(window->height(), available.height());
  window->close();
}

TEST(MainWindow, ShowsTheDefinitionAsToolTip) {
  VeltranoApplication app;
  QPointer<mainWindowController> window = openNewDocument(app);
  mainTable& table = window->table();
  const QPoint p = table.visualRect(table.model()->index(kF0, 3)).center();
  // Sending the event directly saves waiting for the mouse to rest. It needs the point twice: in
  // the viewport to find the cell, and on the screen to place the tip.
  QHelpEvent event(QEvent::ToolTip, p, table.viewport()->mapToGlobal(p));
  QApplication::sendEvent(table.viewport(), &event);
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
  EXPECT_EQ(QToolTip::text(), " f0 = Fundamental frequency (pitch) in 0.1 hertz ");
  window->close();
}

TEST(MainWindow, PaintsGroupColours) {
  VeltranoApplication app;
  QPointer<mainWindowController> window = openNewDocument(app);
  mainTable& table = window->table();
  // The colour is changed and the frame table rebuilt within one edit, and the update then asks
  // for the columns to be shown anew. Only entry 2 changes, so f1 turns blue and f0 stays white.
  changeDocument(window->session(),
                 [](MyDocument& document) {
                   document.m_bgColor[2] = {0.0, 0.0, 1.0, 1.0};
                   document.buildFrameTable();
                 },
                 {.view = TableUpdate::View::Columns});
  // grab() renders the viewport on the spot, so there is no paint event to wait for.
  const QImage image = table.viewport()->grab().toImage();
  // Samples three pixels in from the corner, to read the background rather than the cell's edge.
  auto pixelAt = [&](int row, int column) {
    return QColor(
        image.pixel(table.visualRect(table.model()->index(row, column)).topLeft() + QPoint(3, 3)));
  };
  EXPECT_EQ(pixelAt(kF1, 4), QColor(Qt::blue));
  EXPECT_EQ(pixelAt(kF0, 4), QColor(Qt::white));
  window->close();
}

TEST(MainWindow, SeveralDocumentsEachInItsOwnWindowAndClosingClosesTheDocument) {
  VeltranoApplication app;
  QPointer<mainWindowController> first = openNewDocument(app);
  QPointer<mainWindowController> second = openNewDocument(app);
  // Compares addresses: two new documents have equal contents, so only identity tells them apart.
  EXPECT_NE(&first->document(), &second->document());
  EXPECT_EQ(first->windowTitle(), "Untitled[*]");
  EXPECT_EQ(second->windowTitle(), "Untitled 2[*]");
  first->close();
  // Deletion follows later in the event loop, so the test waits for it before checking that the
  // other window is still there.
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));
  EXPECT_FALSE(second.isNull());
  second->close();
}

TEST(MainWindow, FileNewAndAboutAreMenuCommands) {
  VeltranoApplication app;
  QPointer<mainWindowController> window = openNewDocument(app);
  auto* newCommand = window->menuBar()->findChild<QAction*>("newDocument:");
  auto* aboutCommand = window->menuBar()->findChild<QAction*>("_aboutApp:");
  ASSERT_NE(newCommand, nullptr);
  ASSERT_NE(aboutCommand, nullptr);

  const int windowsBefore = QApplication::topLevelWidgets().size();
  newCommand->trigger();
  // Only an increase is asked for, as a new window may bring other top-level widgets with it.
  EXPECT_GT(QApplication::topLevelWidgets().size(), windowsBefore);

  aboutCommand->trigger();
  aboutApp* about = nullptr;
  // The command hands back no window, so the about window is picked out of the top-level widgets
  // by its type.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* a = qobject_cast<aboutApp*>(w)) about = a;
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->findChild<QLabel*>("_version")->text(), "1406");
  QApplication::closeAllWindows();
}

TEST(MainWindow, ASettingsFileThatCannotBeWrittenIsReported) {
  TempDir folder;
  // An ordinary file stands where the settings folder should be, so nothing can be created beneath
  // it.
  std::ofstream(folder / "not-a-folder") << "x";
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  // Set before the application is created, so that the first document already meets the unusable
  // path.
  qputenv("XDG_CONFIG_HOME",
          QFile::encodeName(QString::fromStdString((folder / "not-a-folder").string())));
  VeltranoApplication app;
  QPointer<mainWindowController> window = app.newDocument();
  // Restored before the first ASSERT that could leave the test: the variable belongs to the whole
  // process, and later tests would inherit the broken path.
  qputenv("XDG_CONFIG_HOME", saved);
  ASSERT_NE(window, nullptr); // the document opens all the same
  // The alert is still open after newDocument() has returned, so it is awaited here and dismissed
  // before the window is closed.
  QMessageBox* box = waitForModal<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "Settings Not Saved");
  EXPECT_TRUE(box->text().contains("not-a-folder")) << box->text().toStdString();
  box->buttons().front()->click();
  window->close();
}
