/*
 * Drives one document window as a user would, by typing, clicking titles and cells, using the
 * context menu and triggering commands by name, then checks the document, the table model and the
 * window together. The fixture opens a new document for each test; its table has the names in
 * column 0 and 20 frames after it, so column n holds the frame keyed by 10 * n milliseconds.
 * Alerts are handled in two ways: where the command returns with the box still open, the test
 * waits for it afterwards; where the call lasts until the answer, a timer queued beforehand gives
 * it.
 */
#include "FrameReadout.h"
#include "ModalWait.h"
#include "SessionChanges.h"
#include "TempDir.h"
#include "TypeIntoCell.h"
#include "document/ConfigurationFile.h"
#include "document/MyDocument.h"
#include "table/ColumnCommands.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

class MainTableCommands : public ::testing::Test {
protected:
  // A failed ASSERT here skips the test body but not TearDown, which therefore has to cope with a
  // missing window.
  void SetUp() override {
    window = app.newDocument();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // Key presses go to the active window, so typing into cells has to wait for activation, not
    // just for the window to appear.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override {
    // Must come before closing: an edited document asks about its changes, and nobody would be
    // there to answer. The pointer is null when a test has already closed the window.
    if (window) window->session().discardChanges();
    QApplication::closeAllWindows();
  }

  mainTable& table() { return window->table(); }
  DocumentSession& session() { return window->session(); }
  const MyDocument& doc() { return window->document(); }
  // Returns a copy of the cell as it is now, so call it again after each edit. Rows are parameters
  // and keys are frame times, so cell("30", kF0) is f0 in table column 3.
  ImageAndTextCell cell(const char* key, int row) { return frameAt(doc(), key)[row]; }
  bool enabled(const char* command) {
    // Brings the enabled states up to date with the current document and selection before one is
    // read. An unknown name fails the test and counts as disabled.
    window->validateCommands();
    QAction* action = window->command(QString::fromLatin1(command));
    EXPECT_NE(action, nullptr) << command;
    return action && action->isEnabled();
  }
  void trigger(const char* command) {
    // Triggering a disabled QAction does nothing at all, so without this check a test could go on
    // as if the command had run.
    ASSERT_TRUE(enabled(command)) << command;
    window->command(QString::fromLatin1(command))->trigger();
  }

  void type(int row, int column, const QString& text) { typeIntoCell(table(), row, column, text); }

  // Selects through the model rather than the mouse, so the cells needn't be in view. Any earlier
  // selection is replaced.
  void selectCells(int row, int column, int lastRow, int lastColumn) {
    const QItemSelection span(table().model()->index(row, column),
                              table().model()->index(lastRow, lastColumn));
    table().selectionModel()->select(span, QItemSelectionModel::ClearAndSelect);
  }

  // Clicks the titles of frame columns `first` ... `last`, as a user chooses frames.
  void selectFrames(int first, int last) {
    QHeaderView* header = table().horizontalHeader();
    // Positions are relative to the scrolled viewport, so this has to be called after scrollTo; a
    // point worked out earlier would hit another title.
    auto titleCentre = [&](int column) {
      return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    };
    table().scrollTo(table().model()->index(0, first));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleCentre(first));
    table().scrollTo(table().model()->index(0, last));
    // Shift extends the choice from the first title to this one. Qt goes on reporting Shift as
    // held afterwards, which the last test of this file relies on.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier, titleCentre(last));
  }

  // The viewport point at the middle of a cell; for a 1-px row, that row's pixel.
  QPoint cellCentre(int row, int column) {
    return {table().columnViewportPosition(column) + table().columnWidth(column) / 2,
            table().rowViewportPosition(row) + table().rowHeight(row) / 2};
  }

  // Right-clicks the cell: whether the context menu offers (add, remove) anchor.
  std::pair<bool, bool> contextMenuOffers(int row, int column) {
    QWidget* viewport = table().viewport();
    const QPoint at = cellCentre(row, column);
    // Makes sure the point hits the intended cell; otherwise the offers read below could belong to
    // a neighbour, above all with rows one pixel high.
    EXPECT_EQ(table().indexAt(at), table().model()->index(row, column));
    // Sent to the native window rather than the widget: a click that QTest delivers straight to a
    // widget doesn't produce the context-menu event. The point is therefore mapped to window
    // coordinates.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, viewport->mapTo(window, at));
    QMenu* menu = table().contextMenu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    const std::pair offers{menu->findChild<QAction*>("addAnchor:")->isEnabled(),
                           menu->findChild<QAction*>("removeAnchor:")->isEnabled()};
    menu->close();
    return offers;
  }

  // Right-clicks the cell and chooses the context-menu item.
  void contextCommand(int row, int column, const char* item) {
    QWidget* viewport = table().viewport();
    const QPoint at = table().visualRect(table().model()->index(row, column)).center();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, viewport->mapTo(window, at));
    QMenu* menu = table().contextMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr);
    // The item's rectangle is known once the menu is laid out, hence the wait for it to be
    // visible. The wait for it to close keeps this menu from being taken for the next one.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
  }

  VeltranoApplication app;
  // Becomes null by itself when the window is deleted, which lets tests wait for a close to
  // finish.
  QPointer<mainWindowController> window;
};

} // namespace

TEST_F(MainTableCommands, TypedValuesAreClampedAndTheStatusBarSaysSoWithTheRangeAndUnit) {
  type(kF0, 3, "6000");
  // The limits are in tenths of a hertz, so 5000 is 500 Hz. The document, the model and the
  // message must all agree on the clamped value.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cell("30", kF0)._nValue == 5000; }, 2000));
  EXPECT_EQ(table().model()->data(table().model()->index(kF0, 3)).toString(), "5000");
  EXPECT_EQ(window->statusBar()->currentMessage(),
            "f0 is kept within 500 ... 5000 (0.1 Hz): 6000 became 5000");
  // Clamping doesn't cancel the edit: f0 still went from 1000 to 5000, so the sound is out of date
  // and the document is modified.
  EXPECT_TRUE(session().needsSynthesis());
  EXPECT_TRUE(window->isWindowModified());
}

TEST_F(MainTableCommands, TextThatIsNotAWholeNumberIsRefusedAndTheShownValueTakesNoSnapshot) {
  // Lets the synthesis started for the new document finish, so that needsSynthesis() below depends
  // on the typed text alone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session().isSynthesizing(); }, 5000));
  // Two ways of changing nothing: text that is refused, and the value the cell already shows.
  // Neither may leave an undo step.
  for (const char* typed : {"abc", "1000"}) {
    type(kF0, 4, typed);
    EXPECT_EQ(cell("40", kF0)._nValue, 1000);
    EXPECT_FALSE(doc().canUndo()) << typed;
    EXPECT_FALSE(session().needsSynthesis()) << typed;
    EXPECT_FALSE(window->isWindowModified()) << typed;
  }
  // The message still stems from "abc", the first entry; retyping 1000 afterwards doesn't replace
  // it.
  EXPECT_EQ(window->statusBar()->currentMessage(), "\"abc\" is not a whole number: f0 keeps 1000");
}

TEST_F(MainTableCommands, PastedCellsAreOneEditThatOneUndoTakesBack) {
  selectCells(kF2, 2, kF1, 3);
  // Makes one of the four cells differ, so the copied text shows the order of rows and columns. A
  // change made this way adds no undo step, which the final check of this test depends on.
  changeDocument(session(), [&](MyDocument& d) {
    d._dataTableDictionary.setValue(addressOf(doc(), "20", kF1), 700);
  });
  trigger("copy:");
  // Tabs separate frames and a newline ends each row, the last one too. The f2 row comes first
  // because it stands above f1 in the table.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1500\t1500\n700\t500\n");

  // Windows line ends must be accepted as well, without adding cells or spoiling the last number
  // of a row.
  QGuiApplication::clipboard()->setText("1111\t1222\r\n611\t622\r\n");
  // One selected cell serves as the top left corner: the 2 x 2 block spreads from f2 at 50 ms to
  // the next frame and to the f1 row below.
  selectCells(kF2, 5, kF2, 5);
  trigger("paste:");
  EXPECT_EQ(cell("50", kF2)._nValue, 1111);
  EXPECT_EQ(cell("60", kF2)._nValue, 1222);
  EXPECT_EQ(cell("50", kF1)._nValue, 611);
  EXPECT_EQ(cell("60", kF1)._nValue, 622);
  EXPECT_EQ(table().model()->data(table().model()->index(kF1, 6)).toString(), "622");

  trigger("undo:");
  for (const char* key : {"50", "60"}) {
    EXPECT_EQ(cell(key, kF2)._nValue, 1500) << key;
    EXPECT_EQ(cell(key, kF1)._nValue, 500) << key;
  }
  EXPECT_FALSE(enabled("undo:")) << "the paste was one edit";
}

TEST_F(MainTableCommands, TheNamesStayInViewWhileTheFramesScrollSideways) {
  // modifyColumns() works from these two document fields, the place and the length in
  // milliseconds, so both must be set before it is called. At 10 ms a frame, 5000 ms adds 500
  // frames.
  changeDocument(session(), [&](MyDocument& d) { d._nindexModifyColumn = kAtEnd; });
  changeDocument(session(), [&](MyDocument& d) { d._nDurationModifyColumn = 5000; });
  table().modifyColumns();
  QScrollBar* sideways = table().horizontalScrollBar();
  sideways->setValue(sideways->maximum());
  ASSERT_LT(table().columnViewportPosition(0), 0) << "the table's own names column is out of view";

  // A view of its own laid over the table and showing the same model, which is why the table's
  // indexes can be used to find places in it.
  QTableView* names = table().namesColumn();
  ASSERT_TRUE(names->isVisible());
  const QPoint f2 = names->visualRect(table().model()->index(kF2, 0)).center();
  ASSERT_TRUE(names->viewport()->rect().contains(f2));
  EXPECT_EQ(names->indexAt(f2).data().toString(), "f2");
  EXPECT_EQ(names->geometry().width(), table().columnWidth(0));

  // A click on a name still chooses the parameter's row.
  QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, f2);
  EXPECT_EQ(table().selectedRowIndexes(), std::vector<int>{kF2});

  // The frame brought into view is not hidden under the names, and a current cell far out
  // does not move the names aside.
  table().selectaColumn(1);
  EXPECT_GE(table().columnViewportPosition(1), table().columnWidth(0));
  const int last = table().model()->columnCount() - 1;
  // Making a far cell current could scroll the names view along with the table, and the next line
  // also pushes its scroll bar to the end. Its column must stay at 0 through both.
  table().setCurrentIndex(table().model()->index(kF2, last));
  names->horizontalScrollBar()->setValue(names->horizontalScrollBar()->maximum());
  EXPECT_EQ(names->columnViewportPosition(0), 0);
  EXPECT_EQ(names->indexAt(f2).data().toString(), "f2");
}

TEST_F(MainTableCommands, UndoAndRedoWalkTheStatesAndFollowTheirRules) {
  EXPECT_FALSE(enabled("undo:"));
  EXPECT_FALSE(enabled("redo:"));
  type(kAV, 2, "40");
  // The first value has to be in the document before the second is typed, so that each makes its
  // own undo step: 60, then 40, then 50.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cell("20", kAV)._nValue == 40; }, 2000));
  type(kAV, 2, "50");
  ASSERT_TRUE(QTest::qWaitFor([&] { return cell("20", kAV)._nValue == 50; }, 2000));
  EXPECT_TRUE(enabled("undo:"));
  EXPECT_FALSE(enabled("redo:"));

  trigger("undo:");
  EXPECT_EQ(cell("20", kAV)._nValue, 40);
  trigger("undo:");
  EXPECT_EQ(cell("20", kAV)._nValue, 60);
  // Back at the initial 60 there is nothing left to undo, while both steps remain open to redo.
  EXPECT_FALSE(enabled("undo:"));
  EXPECT_EQ(table().model()->data(table().model()->index(kAV, 2)).toString(), "60");

  trigger("redo:");
  EXPECT_EQ(cell("20", kAV)._nValue, 40);
  trigger("redo:");
  EXPECT_EQ(cell("20", kAV)._nValue, 50);
  EXPECT_FALSE(enabled("redo:"));
}

TEST_F(MainTableCommands, RemovedFramesComeBackWithUndoAndGoAgainWithRedo) {
  selectFrames(5, 20);
  trigger("_editRemoveColumns:");
  // Sixteen of the 20 frames go, leaving the names column and the frames 10 to 40.
  EXPECT_EQ(table().model()->columnCount(), 5);
  EXPECT_EQ(doc()._dataTableDictionary.key(doc()._dataTableDictionary.size() - 1), "40");

  trigger("undo:");
  EXPECT_EQ(table().model()->columnCount(), 21);
  // The last title shows that the frames returned under their old times, not just in the right
  // number.
  EXPECT_EQ(table().model()->headerData(20, Qt::Horizontal).toString(), "200");
  ASSERT_TRUE(enabled("redo:"));
  trigger("redo:");
  EXPECT_EQ(table().model()->columnCount(), 5);
}

TEST_F(MainTableCommands, RemovingWithoutSelectionShowsTheAlert) {
  trigger("_editRemoveColumns:");
  // The command is enabled even without a selection and answers with an alert, which is still open
  // when trigger() returns.
  QMessageBox* box = waitForModal<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "No Column Selected");
  // Compared letter for letter, so any change to the alert's wording has to be made here too.
  EXPECT_EQ(box->text(), "Select a colum or a range of clumns first.");
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), "OK");
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  box->buttons().front()->click();
  EXPECT_EQ(table().model()->columnCount(), 21);
}

TEST_F(MainTableCommands, AddFramesThroughTheSheet) {
  selectFrames(2, 2);
  trigger("_editAddColumns:");
  QDialog* sheet = waitForModal<QDialog>();
  ASSERT_NE(sheet, nullptr);
  sheet->findChild<QLineEdit*>()->setText("30");
  // Closes the sheet with a result code directly instead of clicking one of its buttons.
  sheet->done(1000);
  // 30 ms is three frames, so 21 columns become 24.
  EXPECT_EQ(table().model()->columnCount(), 24);
  EXPECT_EQ(doc()._nDurationModifyColumn, 30);
  // The stored place is one less than the table column: column 2 was chosen and 1 is kept.
  EXPECT_EQ(doc()._nindexModifyColumn, 1);
}

TEST_F(MainTableCommands, ContextMenuAnchorsOnlyShownFrameCells) {
  // The pair reads (add, remove). A cell offers only the one that would change it, so the two swap
  // after each command.
  EXPECT_EQ(contextMenuOffers(kF1, 4), (std::pair{true, false}));
  contextCommand(kF1, 4, "addAnchor:");
  EXPECT_EQ(cell("40", kF1)._bAnchor, 1);
  EXPECT_EQ(contextMenuOffers(kF1, 4), (std::pair{false, true}));
  contextCommand(kF1, 4, "removeAnchor:");
  EXPECT_EQ(cell("40", kF1)._bAnchor, 0);
  EXPECT_FALSE(window->isWindowModified()); // anchors are no edit

  // A hidden row is a sliver: it offers no anchor command; nor does a name.
  EXPECT_EQ(contextMenuOffers(kF8, 4), (std::pair{false, false}));
}

TEST_F(MainTableCommands, SaveSelectedOnlyExportsTheShownParametersAndTheDocumentStaysItself) {
  TempDir folder;
  // Gives the document a file and a title first, so that the export can be seen to leave both
  // alone.
  ASSERT_TRUE(window->saveDocumentTo(folder / "whole.stk"));
  rewriteCells(session());
  const QString title = window->windowTitle();
  trigger("_saveSelectedOnly:");
  QFileDialog* panel = waitForModal<QFileDialog>();
  ASSERT_NE(panel, nullptr);
  panel->selectFile(QString::fromStdString((folder / "shown.stk").string()));
  // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
  // panel's own version still runs.
  static_cast<QDialog*>(panel)->accept();
  std::ifstream in(folder / "shown.stk", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The leading line break ties the match to the start of a line, and the run of names shows that
  // the hidden parameters between them are left out.
  EXPECT_NE(text.find("\r\nf0\tav\tah\taf\ttl\tf5\t"), std::string::npos);
  EXPECT_EQ(text.find("\tf8\t"), std::string::npos);
  EXPECT_EQ(doc().fileURL, folder / "whole.stk");
  EXPECT_EQ(window->windowTitle(), title);
  EXPECT_TRUE(doc().isDocumentEdited()) << "the changes are still unsaved";
  EXPECT_EQ(doc().m_bSaveAll, 1) << "the next save writes every parameter";
}

TEST_F(MainTableCommands, FramesAreChosenByTheirTitlesAndParametersByTheirRows) {
  selectFrames(3, 4);
  EXPECT_EQ(table().selectedColumnIndexes(), (std::vector<int>{3, 4}));
  EXPECT_TRUE(table().selectedRowIndexes().empty());
  EXPECT_FALSE(enabled("_InterpolateSelection:")); // a frame is no parameter

  const QPoint name = table().visualRect(table().model()->index(kF2, 0)).center();
  // A plain click on a name drops the frames chosen before, so rows and frames are never both
  // selected here. With Ctrl, the next click adds a row instead.
  QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, name);
  EXPECT_EQ(table().selectedRowIndexes(), (std::vector<int>{kF2}));
  EXPECT_TRUE(table().selectedColumnIndexes().empty());
  const QPoint other = table().visualRect(table().model()->index(kF1, 0)).center();
  QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ControlModifier, other);
  EXPECT_EQ(table().selectedRowIndexes(), (std::vector<int>{kF2, kF1}));
  EXPECT_TRUE(enabled("_anchorRemoveSelection:"));
}

TEST_F(MainTableCommands, SelectionCommandsNeedASelectedRow) {
  EXPECT_FALSE(enabled("_anchorRemoveSelection:"));
  EXPECT_FALSE(enabled("_InterpolateSelection:"));
  // One cell is enough to count as a selected row.
  selectCells(kF2, 3, kF2, 3);
  EXPECT_TRUE(enabled("_anchorRemoveSelection:"));
  EXPECT_TRUE(enabled("_InterpolateSelection:"));

  changeDocument(session(), [&](MyDocument& d) {
    d._dataTableDictionary.setValue(addressOf(doc(), "10", kF2), 1000);
  });
  changeDocument(session(), [&](MyDocument& d) {
    d._dataTableDictionary.setAnchor(addressOf(doc(), "10", kF2), 1);
  });
  changeDocument(session(), [&](MyDocument& d) {
    d._dataTableDictionary.setValue(addressOf(doc(), "40", kF2), 1300);
  });
  changeDocument(session(), [&](MyDocument& d) {
    d._dataTableDictionary.setAnchor(addressOf(doc(), "40", kF2), 1);
  });
  // The anchors hold 1000 at 10 ms and 1300 at 40 ms, three frames apart, so each frame rises by
  // 100: 1100 at 20 ms and 1200 at 30 ms. Frame 20 is filled although only the cell at 30 ms was
  // selected.
  trigger("_InterpolateSelection:");
  EXPECT_EQ(cell("20", kF2)._nValue, 1100);
  EXPECT_EQ(table().model()->data(table().model()->index(kF2, 3)).toString(), "1200");
}

TEST_F(MainTableCommands, RevertIsOfferedAfterASaveAndRestoresTheSavedTable) {
  TempDir folder;
  EXPECT_FALSE(enabled("revertDocumentToSaved:"));
  // Set before saving, so the anchor can be checked after the revert: it has to come back from the
  // file.
  changeDocument(session(), [&](MyDocument& d) {
    d._dataTableDictionary.setAnchor(addressOf(doc(), "30", kF1), 1);
  });
  ASSERT_TRUE(window->saveDocumentTo(folder / "saved.stk"));
  EXPECT_TRUE(enabled("revertDocumentToSaved:"));
  // Qt keeps the [*] in windowTitle() and shows the modified mark in its place, so the string is
  // the same before and after an edit.
  EXPECT_EQ(window->windowTitle(), "saved.stk[*]");
  EXPECT_FALSE(window->isWindowModified());

  selectCells(kF0, 20, kF0, 20);
  changeDocument(session(), [&](MyDocument& d) { d._nindexModifyColumn = 2; });
  changeDocument(session(), [&](MyDocument& d) { d._nDurationModifyColumn = 50; });
  table().modifyColumns();
  // 50 ms is five frames, so 21 columns become 26.
  EXPECT_EQ(table().model()->columnCount(), 26);
  EXPECT_TRUE(window->isWindowModified());

  // The unsaved edits would be lost: the command asks first, and Cancel keeps them.
  for (const bool cancel : {true, false}) {
    trigger("revertDocumentToSaved:");
    QMessageBox* box = waitForModal<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(),
              "Discard the changes made to \"saved.stk\" and go back to the saved file?");
    // Clicks Cancel in the first pass and the other button in the second, without depending on
    // that button's label. Cancel has to go first, since the revert removes the edits that it is
    // meant to keep.
    for (QAbstractButton* button : box->buttons())
      if ((button == box->button(QMessageBox::Cancel)) == cancel) button->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 2000));
    EXPECT_EQ(table().model()->columnCount(), cancel ? 26 : 21);
  }
  EXPECT_EQ(cell("30", kF1)._bAnchor, 1);
  EXPECT_FALSE(window->isWindowModified()) << "the table is the saved one again";
  EXPECT_EQ(window->windowTitle(), "saved.stk[*]");
}

TEST_F(MainTableCommands, SaveAsAsksForALocationAndFailuresAreReported) {
  TempDir folder;
  trigger("saveDocumentAs:");
  QFileDialog* panel = waitForModal<QFileDialog>();
  ASSERT_NE(panel, nullptr);
  panel->selectFile(QString::fromStdString((folder / "chosen.stk").string()));
  static_cast<QDialog*>(panel)->accept();
  EXPECT_TRUE(std::filesystem::exists(folder / "chosen.stk"));
  EXPECT_EQ(doc().fileURL, folder / "chosen.stk");

  // The folder doesn't exist, so the write must fail. The call returns false with the alert still
  // open.
  EXPECT_FALSE(window->saveDocumentTo(folder / "missing-folder" / "x.stk"));
  QMessageBox* box = waitForModal<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains("x.stk"));
  box->buttons().front()->click();
}

TEST_F(MainTableCommands, ATableThatCannotBeWrittenIsOneSaveErrorWithTheReason) {
  TempDir folder;
  // Leaves a hole between 50 and 70 ms, which makes the table impossible to write.
  changeDocument(session(), [](MyDocument& document) { eraseFrame(document, "60"); });
  EXPECT_FALSE(window->saveDocumentTo(folder / "gap.stk"));
  QMessageBox* box = waitForModal<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "Save Error");
  // The text must be longer than its fixed opening, which means that some reason follows it.
  EXPECT_GT(box->text().size(), QStringLiteral("The document could not be saved: ").size())
      << box->text().toStdString();
  box->buttons().front()->click();
  // A second alert would become the active modal widget once this one is closed, and the wait
  // would then time out.
  ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 2000))
      << "one alert only";
  EXPECT_FALSE(std::filesystem::exists(folder / "gap.stk"));
}

TEST_F(MainTableCommands, ClosingAnEditedDocumentAsksFirst) {
  type(kAV, 2, "40");
  ASSERT_TRUE(QTest::qWaitFor([&] { return cell("20", kAV)._nValue == 40; }, 2000));
  // Queued ahead of close(), because the question has to be answered while close() is still
  // running.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) box->button(QMessageBox::Cancel)->click();
  });
  window->close();
  EXPECT_FALSE(window.isNull());
  EXPECT_TRUE(window->isVisible());

  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) box->button(QMessageBox::Discard)->click();
  });
  window->close();
  // The window is deleted only after close() has returned, so the pointer is watched while events
  // are processed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
}

TEST_F(MainTableCommands, RevertToDefaultConfigurationAsksThenDeletesTheFile) {
  const std::filesystem::path configuration = applicationConfigurationPath();
  ASSERT_TRUE(std::filesystem::exists(configuration)); // written by the first new document
  // "No" has to come first: "Yes" deletes the file that both rounds look at.
  for (const char* answer : {"No", "Yes"}) {
    QTimer::singleShot(0, [answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), "Reverting to default configuration");
      EXPECT_EQ(box->informativeText(), "Veltrano will be closed, save all your work before.");
      for (QAbstractButton* button : box->buttons())
        if (button->text() == answer) button->click();
    });
    trigger("_fileRevertDefaultConfiguration:");
    // After "No" both sides are true, and after "Yes" both are false.
    EXPECT_EQ(std::filesystem::exists(configuration), std::string(answer) == "No");
  }
}

TEST_F(MainTableCommands, TheNamesNeverCoverPartOfACellWhereverTheFramesScroll) {
  changeDocument(session(), [](MyDocument& d) {
    d._nindexModifyColumn = kAtEnd;
    d._nDurationModifyColumn = 1000;
  });
  table().modifyColumns();
  QScrollBar* sideways = table().horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 1000);
  // The frame width is taken off to bring the edge into viewport coordinates, the ones visualRect
  // uses below.
  const int namesRight = table().namesColumn()->geometry().right() - table().frameWidth();
  // Mostly offsets that would cut through a column if the table scrolled pixel by pixel, along
  // with the far end.
  for (const int value : {1, 24, 26, 49, 1234, 1630, sideways->maximum()}) {
    sideways->setValue(value);
    for (int column = 1; column < table().model()->columnCount(); ++column) {
      const QRect cell = table().visualRect(table().model()->index(kF0, column));
      // Each frame must lie wholly to the right of the names or wholly beneath them. With an edge
      // at 49, a cell from 30 to 79 would fail both halves.
      EXPECT_TRUE(cell.left() > namesRight || cell.right() <= namesRight)
          << "scrolled to " << value << ": column " << column << " at " << cell.left();
    }
  }
  QTest::keyClick(sideways, Qt::Key_Right);
  EXPECT_EQ(sideways->value() % 50, 0);
}

TEST_F(MainTableCommands, SelectingAColumnScrollsOnlySideways) {
  window->resize(1200, 300); // too low for every row
  changeDocument(session(), [&](MyDocument& d) { d._nindexModifyColumn = kAtEnd; });
  changeDocument(session(), [&](MyDocument& d) { d._nDurationModifyColumn = 1000; });
  table().modifyColumns();
  QScrollBar* down = table().verticalScrollBar();
  ASSERT_GT(down->maximum(), 0);
  down->setValue(down->maximum());
  // From the bottom, any scrolling towards the first row would show up as a smaller value.
  const int scrolledDown = down->value();

  table().selectaColumn(100);
  EXPECT_EQ(down->value(), scrolledDown);
  // Only the horizontal place is tested, with a fixed height of 1, because the f0 row itself may
  // be scrolled out of view.
  EXPECT_TRUE(table().viewport()->rect().contains(
      table().visualRect(table().model()->index(kF0, 100)).center().x(), 1));
  EXPECT_EQ(table().selectedColumnIndexes(), std::vector<int>{100});
}

TEST_F(MainTableCommands, AFrameSelectedFromAnotherWindowIsThatFrameAloneWhateverKeysAreHeld) {
  selectFrames(2, 6); // the last click holds Shift
  ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::ShiftModifier);
  // With Shift still reported as held, an ordinary selection could stretch from the earlier frames
  // to column 9. Only column 9 may remain.
  table().selectaColumn(9);
  EXPECT_EQ(table().selectedColumnIndexes(), std::vector<int>{9});
}
