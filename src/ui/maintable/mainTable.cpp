#include "mainTable.h"

#include "Alerts.h"
#include "FrameTableModel.h"
#include "addColumns.h"
#include "audio/AudioPlayer.h"
#include "document/AtomicFile.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"
#include "synthesis/SynthesisRun.h"
#include "table/ColumnCommands.h"
#include "table/TableAnchors.h"
#include "table/TableInterpolation.h"
#include "table/TypedEdit.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <iostream>
#include <set>

namespace {

// A play command starts its channel this long after it stopped the sound that was playing.
constexpr int kPlayDelayMS = 100;

} // namespace

mainTable::mainTable(MyDocument& document, QWidget* parent)
    : QTableView(parent), m_document(document), m_model(new FrameTableModel(document, this)),
      m_contextMenu(new QMenu(this)) {
  QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  small.setPixelSize(10);
  setFont(small);
  setModel(m_model);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(kMinimumColumnWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

  QAction* add = m_contextMenu->addAction(QStringLiteral("Add Anchor"));
  add->setObjectName(QStringLiteral("addAnchor:"));
  connect(add, &QAction::triggered, this, &mainTable::addAnchor);
  QAction* remove = m_contextMenu->addAction(QStringLiteral("Remove Anchor"));
  remove->setObjectName(QStringLiteral("removeAnchor:"));
  connect(remove, &QAction::triggered, this, &mainTable::removeAnchor);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &mainTable::showContextMenu);

  connect(m_model, &FrameTableModel::edited, this, &mainTable::typedEdit);
  connect(this, &QAbstractItemView::pressed, this, &mainTable::selectRowOfName);
  applyLayout();
}

void mainTable::reloadTable() {
  m_model->reload();
  applyLayout();
}

void mainTable::applyLayout() {
  for (int row = 0; row < m_model->rowCount(); ++row)
    setRowHeight(row, m_model->isRowShown(row) ? kShownRowHeight : kHiddenRowHeight);
  clearSelection();
}

void mainTable::refreshTable() {
  m_model->allCellsChanged();
  _bSynthesize = 1;
  m_document.updateChangeCount(MyDocument::Change::Done);
  emit documentChanged();
}

void mainTable::selectaColumn(int column) {
  if (column < 0 || column >= m_model->columnCount()) return;
  // Only the column is brought into view: the rows the user scrolled to stay where they are.
  const int shownRows = verticalScrollBar()->value();
  clearSelection();
  selectColumn(column);
  scrollTo(m_model->index(0, column), QAbstractItemView::EnsureVisible);
  verticalScrollBar()->setValue(shownRows);
}

// Frames are chosen as whole columns (a click on a column's title), parameters as cells of
// their rows (a click on a value or on the name). Both are read from the selection's ranges: a
// whole-row selection of a long document holds thousands of cells, and the enabling rules ask
// on every selection change.
bool mainTable::isWholeColumn(const QItemSelectionRange& range) const {
  return range.top() == 0 && range.bottom() == m_model->rowCount() - 1;
}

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

void mainTable::selectRowOfName(const QModelIndex& index) {
  if (index.column() != 0 || m_model->columnCount() < 2) return;
  const QItemSelection row(m_model->index(index.row(), 1),
                           m_model->index(index.row(), m_model->columnCount() - 1));
  const bool adding = QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  selectionModel()->select(row, adding ? QItemSelectionModel::Select
                                       : QItemSelectionModel::ClearAndSelect);
}

bool mainTable::validateMenuItem(const QAction& item) const {
  const QString command = item.objectName();
  if (command == QLatin1String("undo:")) return m_document.canUndo() == 1;
  if (command == QLatin1String("redo:")) return m_document.canRedo() == 1;
  if (command == QLatin1String("revertDocumentToSaved:")) return m_document.canRevert() == 1;
  if (command == QLatin1String("_anchorRemoveSelection:") ||
      command == QLatin1String("_InterpolateSelection:"))
    return !selectedRowIndexes().empty();
  if (command == QLatin1String("_PlayAudio:"))
    return m_document.getChannel(kModelChannel).m_hData != nullptr;
  return true;
}

void mainTable::apply(const TableUpdate& update) {
  switch (update.view) {
  case TableUpdate::View::Unchanged:
    break;
  case TableUpdate::View::Cell:
    m_model->cellChanged(m_editedRow, m_editedColumn);
    break;
  case TableUpdate::View::Reload:
    m_model->allCellsChanged();
    break;
  case TableUpdate::View::Columns:
    reloadTable();
    break;
  }
  if (update.synthesize) _bSynthesize = 1;
  emit documentChanged();
}

void mainTable::showError(const VeltranoError& error, const QString& buttonText) {
  showAlertSheet(window(), error, buttonText);
}

template <class Command> void mainTable::run(Command&& command, const QString& buttonText) {
  try {
    command();
  } catch (const VeltranoError& error) {
    showError(error, buttonText);
    emit documentChanged();
  }
}

void mainTable::typedEdit(int row, int column, const QString& text) {
  run(
      [&] {
        m_editedRow = row;
        m_editedColumn = column;
        apply(TypedEdit(m_document).setObjectValue(text.toStdString(), column, row));
      },
      QStringLiteral("OK"));
}

void mainTable::rebuildAfterRestore() {
  reloadTable();
  _bSynthesize = 1;
  emit documentChanged();
}

void mainTable::undo() {
  run([&] { m_document.doUndo(); }, QStringLiteral("OK"));
  rebuildAfterRestore();
}

void mainTable::redo() {
  run([&] { m_document.doRedo(); }, QStringLiteral("OK"));
  rebuildAfterRestore();
}

void mainTable::revertDocumentToSaved() {
  run(
      [&] {
        m_document.doRevertDocumentToSaved();
        SynthesizeWithWorkstationState(m_document);
      },
      QStringLiteral("Error in Revert to Save"));
  rebuildAfterRestore();
}

void mainTable::play(int channel) {
  run(
      [&] {
        AudioPlayer& player = gSoundPlayer();
        if (player.isPlaying()) player.stopPlay();
        QTimer::singleShot(kPlayDelayMS, this, [this, channel] { PlayDocument(channel); });
      },
      QStringLiteral("OK"));
}

void mainTable::PlayDocument(int channel) {
  try {
    if (channel == kPlayCurrent && _bSynthesize == 1) {
      SynthesizeWithWorkstationState(m_document);
      _bSynthesize = 0;
    }
  } catch (const VeltranoError& error) {
    std::cerr << error.name << ": " << error.reason << '\n';
    return;
  }
  const Channels& signal = m_document.getChannel(channel);
  if (!signal.m_hData) return;
  AudioPlayer& player = gSoundPlayer();
  player.CreateDefaultAU();
  // The end of the data arrives on the output's thread; the player is stopped on this one.
  player.setDelegate([](AudioPlayer::Generation generation) {
    QMetaObject::invokeMethod(
        qApp, [generation] { gSoundPlayer().stopClean(generation); }, Qt::QueuedConnection);
  });
  player.setData(signal.m_hData, signal.m_dwFileLength, 0);
  player.setSampleRate(signal.m_dSampleRate);
  if (!player.startPlay())
    emit statusMessage(tr("Cannot play: %1").arg(QString::fromStdString(player.lastError())));
}

void mainTable::fileSaveAudio() {
  auto* panel = new QFileDialog(window());
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setAcceptMode(QFileDialog::AcceptSave);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setWindowModality(Qt::WindowModal);
  panel->setNameFilter(tr("WAV files (*.wav)"));
  panel->setDefaultSuffix(QStringLiteral("wav"));
  panel->setLabelText(QFileDialog::Accept, tr("save as wav"));
  panel->setLabelText(QFileDialog::FileName, tr("Save Audio as"));
  panel->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  panel->selectFile(QStringLiteral("audio.wav"));
  connect(panel, &QFileDialog::fileSelected, this, &mainTable::saveAudioTo);
  panel->open();
}

bool mainTable::saveAudioTo(const QString& path) {
  const std::vector<std::byte> bytes = m_document.save_Wave_FileType();
  std::string reason;
  const bool written = writeFileAtomically(
      path.toStdString(),
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &reason);
  std::cerr << (written ? "yes" : "no") << '\n';
  if (!written)
    showAlertSheet(
        window(), tr("Save Audio"),
        tr("The audio could not be saved as \"%1\": %2").arg(path, QString::fromStdString(reason)),
        QStringLiteral("OK"));
  return written;
}

void mainTable::editAddColumns() {
  addColumns* sheet = addColumns::showInWindow(window(), m_document);
  connect(sheet, &QDialog::finished, this, [this](int code) {
    if (code == addColumns::kOK) modifyColumns();
  });
}

void mainTable::modifyColumns() {
  const std::vector<int> columns = selectedColumnIndexes();
  run([&] { apply(ColumnCommands(m_document).modifyColumns(columns)); }, QStringLiteral("OK"));
}

void mainTable::editRemoveColumns() {
  const std::vector<int> columns = selectedColumnIndexes();
  run([&] { apply(ColumnCommands(m_document)._editRemoveColumns(columns)); }, QStringLiteral("OK"));
}

void mainTable::anchorRemoveAll() {
  run([&] { apply(TableAnchors(m_document)._anchorRemoveAll()); }, QStringLiteral("OK"));
}

void mainTable::anchorRemoveSelection() {
  const std::vector<int> rows = selectedRowIndexes();
  run([&] { apply(TableAnchors(m_document)._anchorRemoveSelection(rows)); }, QStringLiteral("OK"));
}

void mainTable::InterpolateAll() {
  run([&] { apply(TableInterpolation(m_document)._InterpolateAll()); }, QStringLiteral("OK"));
}

void mainTable::InterpolateSelection() {
  const std::vector<int> rows = selectedRowIndexes();
  run([&] { apply(TableInterpolation(m_document)._InterpolateSelection(rows)); },
      QStringLiteral("OK"));
}

void mainTable::showContextMenu(const QPoint& position) {
  const QModelIndex index = indexAt(position);
  m_contextCell = index.isValid() ? QPoint(index.column(), index.row()) : QPoint(-1, -1);
  m_contextMenu->popup(viewport()->mapToGlobal(position));
}

void mainTable::addAnchor() {
  const QPoint cell = m_contextCell;
  // Rows of hidden parameters are too thin to be meant by a click.
  if (cell.y() < 0 || rowHeight(cell.y()) < 10) return;
  if (TableAnchors(m_document).addAnchor(cell.y(), cell.x()))
    m_model->cellChanged(cell.y(), cell.x());
}

void mainTable::removeAnchor() {
  const QPoint cell = m_contextCell;
  if (cell.y() < 0 || rowHeight(cell.y()) < 10) return;
  if (TableAnchors(m_document).removeAnchor(cell.y(), cell.x()))
    m_model->cellChanged(cell.y(), cell.x());
}
