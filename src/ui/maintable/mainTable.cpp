/*
 * Shows the session's frame table as a grid and turns clicks, typing and menu commands into edits
 * of the document. Two views share one model and one selection model: this one scrolls through the
 * frames, while a second, laid over its left edge, keeps column 0 in place. Commands read the
 * selection first, then hand the session's edit() a lambda that changes the document and returns a
 * TableUpdate. When the session signals a rebuilt table, the row heights are set anew and the
 * selection is dropped.
 */
#include "mainTable.h"

#include "addColumns.h"
#include "document/MyDocument.h"
#include "table/ColumnCommands.h"
#include "table/TableAnchors.h"
#include "table/TableClipboard.h"
#include "table/TableInterpolation.h"
#include "table/TypedEdit.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/FrameTableModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <set>

mainTable::mainTable(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : QTableView(parent), m_session(std::move(session)), m_names(new QTableView(this)),
      m_contextMenu(new QMenu(this)) {
  QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  small.setPixelSize(10);
  setFont(small);
  setModel(&m_session->tableModel());
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  verticalHeader()->hide();
  // The style's own minimum would keep a hidden row from shrinking to kHiddenRowHeight.
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(kMinimumColumnWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The frames scroll by whole columns, so that the names never cover part of a cell.
  horizontalScrollBar()->setSingleStep(kColumnWidth);
  // The bar counts pixels, so its value is rounded to the nearest multiple of kColumnWidth, but
  // not past the last multiple within its range. With a maximum of 420, a value of 130 becomes
  // 150, and 420 becomes 400. setValue() emits valueChanged again; the rounded value then rounds
  // to itself and the handler stops.
  connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
    QScrollBar& bar = *horizontalScrollBar();
    const int lastWhole = bar.maximum() - bar.maximum() % kColumnWidth;
    const int whole = std::min((value + kColumnWidth / 2) / kColumnWidth * kColumnWidth, lastWhole);
    if (whole != value) bar.setValue(whole);
  });

  // The names: a view of column 0 alone over the table's left edge, sharing its model,
  // selection and vertical scrolling.
  m_names->setModel(&m_session->tableModel());
  // This must follow setModel(), which gives the view a selection model of its own. With a shared
  // one, clicks on names and on cells change the same selection.
  m_names->setSelectionModel(selectionModel());
  m_names->setFont(small);
  m_names->setFocusPolicy(Qt::NoFocus);
  m_names->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_names->verticalHeader()->hide();
  m_names->verticalHeader()->setMinimumSectionSize(0);
  m_names->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_names->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_names->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  m_names->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  m_names->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The names stay in their place: hiding every frame column of the overlay instead costs time
  // that grows with the square of the frames.
  m_names->setAutoScroll(false);
  // Sideways scrolling of the overlay is undone at once, so column 0 stays at its left edge. The
  // signal repeated by setValue(0) carries 0 and ends there.
  connect(m_names->horizontalScrollBar(), &QAbstractSlider::valueChanged, m_names,
          [this](int value) {
            if (value != 0) m_names->horizontalScrollBar()->setValue(0);
          });
  m_names->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The two vertical bars exchange raw values, so both views must count in the same unit.
  m_names->setVerticalScrollMode(verticalScrollMode());
  m_names->setFrameShape(QFrame::NoFrame);
  viewport()->stackUnder(m_names);
  // The bars are tied both ways, so scrolling over either view moves both. This does not loop,
  // because a slider emits valueChanged only when its value really changes.
  connect(m_names->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_names->verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(m_names, &QAbstractItemView::pressed, this, &mainTable::selectRowOfName);
  connect(model(), &QAbstractItemModel::modelReset, this, &mainTable::layOutNamesColumn);

  m_addAnchor = m_contextMenu->addAction(QStringLiteral("Add Anchor"));
  // validateMenuItem() tells commands apart by object name but does not list these two;
  // showContextMenu() enables them for the clicked cell.
  m_addAnchor->setObjectName(QStringLiteral("addAnchor:"));
  connect(m_addAnchor, &QAction::triggered, this, &mainTable::addAnchor);
  m_removeAnchor = m_contextMenu->addAction(QStringLiteral("Remove Anchor"));
  m_removeAnchor->setObjectName(QStringLiteral("removeAnchor:"));
  connect(m_removeAnchor, &QAction::triggered, this, &mainTable::removeAnchor);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &mainTable::showContextMenu);

  connect(&m_session->tableModel(), &FrameTableModel::edited, this, &mainTable::typedEdit);
  connect(m_session.get(), &DocumentSession::tableRebuilt, this, &mainTable::applyLayout);
  connect(m_session.get(), &DocumentSession::columnSelectionRequested, this,
          &mainTable::selectaColumn);
  connect(this, &QAbstractItemView::pressed, this, &mainTable::selectRowOfName);
  applyLayout();
}

// Both views get the same height for each row, or names and values would drift apart while
// scrolling. With the selection cleared, commands on selected rows or columns find none until the
// user picks again.
void mainTable::applyLayout() {
  const FrameTableModel& model = m_session->tableModel();
  for (int row = 0; row < model.rowCount(); ++row) {
    const int height = model.isRowShown(row) ? kShownRowHeight : kHiddenRowHeight;
    setRowHeight(row, height);
    m_names->setRowHeight(row, height);
  }
  clearSelection();
  layOutNamesColumn();
}

// The overlay is as tall as header and viewport together, so it also covers the title of column 0
// and ends above the horizontal scroll bar. Its size depends on the viewport's, hence the call
// after each resize.
void mainTable::layOutNamesColumn() {
  m_names->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                       viewport()->height() + horizontalHeader()->height());
}

void mainTable::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  layOutNamesColumn();
}

// The base class counts a cell as visible even under the overlay, so the remaining overlap is
// measured and scrolled away. With column 0 50 px wide and the frame's left edge at 0, hidden is
// 50, and a bar at 300 goes back to 250. A frame already clear of the names gives 0 or less.
void mainTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  // A frame scrolled to must not end up under the names.
  if (index.column() == 0) return;
  const int hidden = columnWidth(0) - visualRect(index).left();
  if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void mainTable::selectaColumn(int column) {
  if (column < 0 || column >= model()->columnCount()) return;
  // Only the column is brought into view: the rows the user scrolled to stay where they are.
  const int shownRows = verticalScrollBar()->value();
  // Exactly this column, whatever keys are held: selectColumn() would extend the selection
  // while Shift is down.
  const QModelIndex top = model()->index(0, column);
  // Only the current index moves here, because selectedColumn() prefers the current column; the
  // select() below then replaces the selection.
  selectionModel()->setCurrentIndex(top, QItemSelectionModel::NoUpdate);
  selectionModel()->select(top, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Columns);
  scrollTo(model()->index(0, column), QAbstractItemView::EnsureVisible);
  verticalScrollBar()->setValue(shownRows);
}

// Frames are chosen as whole columns (a click on a column's title), parameters as cells of
// their rows (a click on a value or on the name). Both are read from the selection's ranges: a
// whole-row selection of a long document holds thousands of cells, and the enabling rules ask
// on every selection change.
bool mainTable::isWholeColumn(const QItemSelectionRange& range) const {
  return range.top() == 0 && range.bottom() == model()->rowCount() - 1;
}

// The set merges ranges that share rows and sorts them: cells in rows 3 to 5 of one column and 4
// to 6 of another give 3, 4, 5, 6. Whole columns are skipped, as they would add every row.
std::vector<int> mainTable::selectedRowIndexes() const {
  std::set<int> rows;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    if (!isWholeColumn(range))
      for (int row = range.top(); row <= range.bottom(); ++row)
        rows.insert(row);
  return {rows.begin(), rows.end()};
}

std::vector<int> mainTable::selectedColumnIndexes() const {
  std::set<int> columns;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    if (isWholeColumn(range))
      for (int column = range.left(); column <= range.right(); ++column)
        columns.insert(column);
  return {columns.begin(), columns.end()};
}

// With columns 3, 7 and 9 selected, a current column of 7 gives 7. If the current column is not
// among them, say 5, the highest number, 9, is taken.
int mainTable::selectedColumn() const {
  const std::vector<int> columns = selectedColumnIndexes();
  if (columns.empty()) return -1;
  // A click on a column's title makes it the current column, also when it adds to a selection.
  const int current = currentIndex().column();
  return std::find(columns.begin(), columns.end(), current) != columns.end() ? current
                                                                             : columns.back();
}

int mainTable::analysedColumn() const {
  const int selected = selectedColumn();
  if (selected >= 0) return selected;
  return currentIndex().isValid() ? currentIndex().column() : -1;
}

// The view emits pressed after its own handling of the click, so ClearAndSelect replaces the lone
// name cell with the row's values from column 1 on. With Ctrl or Shift held, the row is added
// instead. A table without frames has no values to select.
void mainTable::selectRowOfName(const QModelIndex& index) {
  if (index.column() != 0 || model()->columnCount() < 2) return;
  const QItemSelection row(model()->index(index.row(), 1),
                           model()->index(index.row(), model()->columnCount() - 1));
  const bool adding = QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  selectionModel()->select(row, adding ? QItemSelectionModel::Select
                                       : QItemSelectionModel::ClearAndSelect);
}

bool mainTable::validateMenuItem(const QAction& item) const {
  const QString command = item.objectName();
  if (command == QLatin1String("_anchorRemoveSelection:") ||
      command == QLatin1String("_InterpolateSelection:"))
    return !selectedRowIndexes().empty();
  // Above 1 rules out no column (-1), the names (0) and the first frame column (1).
  if (command == QLatin1String("_analysisFFTLPC:")) return analysedColumn() > 1;
  if (command == QLatin1String("_analysisSpectrogramPitchModel:"))
    return m_session->document().getChannel(kModelChannel).m_hData != nullptr;
  if (command == QLatin1String("_dataentryTrace:") ||
      command == QLatin1String("_dataentryCopySynthesis:") ||
      command == QLatin1String("_analysisCompareWithModel:"))
    return m_session->document().getChannel(kModelChannel).m_hData != nullptr;
  return true;
}

void mainTable::typedEdit(CellAddress cell, const QString& text) {
  m_session->edit([&](MyDocument& document) {
    return TypedEdit(document).setObjectValue(text.toStdString(), cell);
  });
}

void mainTable::editAddColumns() {
  addColumns* sheet = addColumns::showInWindow(window(), m_session->document());
  connect(sheet, &QDialog::finished, this, [this, sheet](int code) {
    if (code == addColumns::kOK) modifyColumns(sheet);
  });
}

void mainTable::modifyColumns(const addColumns* choices) {
  const std::vector<int> columns = selectedColumnIndexes();
  m_session->edit([&](MyDocument& document) {
    // The sheet's choices are kept for the next time it opens.
    if (choices) choices->save(document);
    // ColumnCommands gets only the document and the columns, so the sheet's choices have to be in
    // the document before this call.
    return ColumnCommands(document).modifyColumns(columns);
  });
}

void mainTable::editRemoveColumns() {
  // The selection is read before the edit, because a rebuild of the table clears it.
  const std::vector<int> columns = selectedColumnIndexes();
  m_session->edit(
      [&](MyDocument& document) { return ColumnCommands(document)._editRemoveColumns(columns); });
}

void mainTable::anchorRemoveAll() {
  m_session->edit([](MyDocument& document) { return TableAnchors(document)._anchorRemoveAll(); });
}

void mainTable::anchorRemoveSelection() {
  const std::vector<int> rows = selectedRowIndexes();
  m_session->edit(
      [&](MyDocument& document) { return TableAnchors(document)._anchorRemoveSelection(rows); });
}

void mainTable::InterpolateAll() {
  m_session->edit(
      [](MyDocument& document) { return TableInterpolation(document)._InterpolateAll(); });
}

void mainTable::InterpolateSelection() {
  const std::vector<int> rows = selectedRowIndexes();
  m_session->edit([&](MyDocument& document) {
    return TableInterpolation(document)._InterpolateSelection(rows);
  });
}

void mainTable::showContextMenu(const QPoint& position) {
  const QModelIndex index = indexAt(position);
  // The cell is kept in a member because popup() returns at once and the chosen action is
  // triggered later.
  m_contextCell = m_session->tableModel().addressOf(index);
  // Only the command that applies to the cell: none for names and hidden rows.
  const std::optional<ImageAndTextCell> cell =
      m_contextCell ? m_session->cell(*m_contextCell) : std::nullopt;
  // The height tells shown rows (14 px) from hidden ones (1 px). A cell that passes enables
  // exactly one of the two actions; otherwise both are disabled.
  const bool anchorable = cell && m_contextCell->frame > 0 && rowHeight(index.row()) >= 10;
  m_addAnchor->setEnabled(anchorable && cell->_bAnchor != 1);
  m_removeAnchor->setEnabled(anchorable && cell->_bAnchor == 1);
  m_contextMenu->popup(viewport()->mapToGlobal(position));
}

void mainTable::addAnchor() {
  setContextAnchor(true);
}

void mainTable::removeAnchor() {
  setContextAnchor(false);
}

// The cell is checked again, since addAnchor() and removeAnchor() are public and can be called
// with no right click before them.
void mainTable::setContextAnchor(bool anchor) {
  // Rows of hidden parameters are too thin to be meant by a click.
  if (!m_contextCell || rowHeight(m_contextCell->parameter) < 10) return;
  const CellAddress cell = *m_contextCell;
  m_session->edit([&](MyDocument& document) {
    TableAnchors anchors(document);
    const bool reached = anchor ? anchors.addAnchor(cell) : anchors.removeAnchor(cell);
    if (!reached) return TableUpdate{};
    return TableUpdate{.view = TableUpdate::View::Cell, .cell = cell};
  });
}

// Copies the smallest rectangle around all selected ranges, with the unselected cells in between:
// row 2, column 3 and row 5, column 7 give rows 2 to 5 and columns 3 to 7.
void mainTable::copy() {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return;
  // Both spans start inverted, first past the end and last at -1, so the first range replaces both
  // ends.
  IndexSpan rows{model()->rowCount(), -1};
  IndexSpan columns{model()->columnCount(), -1};
  for (const QItemSelectionRange& range : selection) {
    rows = {std::min(rows.first, range.top()), std::max(rows.last, range.bottom())};
    columns = {std::min(columns.first, range.left()), std::max(columns.last, range.right())};
  }
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(copiedCells(m_session->document(), rows, columns)));
}

void mainTable::paste() {
  QModelIndex at = currentIndex();
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (!selected.isEmpty())
    at = *std::min_element(selected.begin(), selected.end(), [](const auto& a, const auto& b) {
      // Rows are compared before columns, so the paste starts at the leftmost cell of the topmost
      // selected row: row 2, column 9 comes before row 3, column 1.
      return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
    });
  if (!at.isValid()) return;
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  m_session->edit([&](MyDocument& document) {
    return pasteCells(document, text, {at.column(), at.row()});
  });
}
