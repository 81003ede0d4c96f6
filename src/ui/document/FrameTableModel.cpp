/*
 * Serves the document's frame table to Qt views, holding no cell values, only a column layout of
 * its own. data(), flags() and setData() first pass their index through addressOf(), which checks
 * it against the present table, so an index without a cell yields nothing. The model never writes
 * to the document: typed text leaves by the edited signal, and whoever changes the table then
 * calls cellChanged(), allCellsChanged() or reload() to make the views read again.
 */
#include "FrameTableModel.h"

#include "ui/qtcanvas/QtCanvas.h"

#include <QBrush>
#include <QColor>

// The document is kept by reference, so it must outlive the model.
FrameTableModel::FrameTableModel(const MyDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_columns(document) {}

void FrameTableModel::reload() {
  // The refresh must sit between the two reset calls, since the number of columns may change and
  // views drop their old indexes on a reset.
  beginResetModel();
  m_columns.refresh(m_document);
  endResetModel();
}

int FrameTableModel::rowCount(const QModelIndex& parent) const {
  // A table without columns reports no rows either; a valid parent gets 0 because cells have no
  // children.
  return parent.isValid() || m_columns.count() == 0 ? 0 : kParameterCount;
}

int FrameTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_columns.count();
}

std::optional<CellAddress> FrameTableModel::addressOf(const QModelIndex& index) const {
  if (!index.isValid()) return std::nullopt;
  // Rows are parameters, columns frames.
  const CellAddress address{.frame = index.column(), .parameter = index.row()};
  if (!m_columns.contains(m_document, address)) return std::nullopt;
  return address;
}

bool FrameTableModel::isRowShown(int row) const {
  // The check comes first so that the row lookup is skipped for a row the table does not have.
  return m_columns.contains(m_document, {0, row}) &&
         m_document._dataTableDictionary.row({0, row})._bSelected == 1;
}

QVariant FrameTableModel::data(const QModelIndex& index, int role) const {
  const std::optional<CellAddress> cell = addressOf(index);
  if (!cell) return {};
  const FrameTable& table = m_document._dataTableDictionary;
  const bool header = index.column() == 0;
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return header ? QString::fromStdString(table.row(*cell)._strName.str())
                  : QString::number(table.value(*cell));
  case Qt::BackgroundRole:
    // An anchor value of 1 takes precedence over the parameter's own background colour.
    return QBrush(table.anchor(*cell) == 1 ? QColor(Qt::red)
                                           : QtCanvas::toQColor(table.row(*cell)._nsbgColor));
  case Qt::ToolTipRole:
    return QString::fromStdString(table.row(*cell)._strDefinition);
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(Qt::AlignVCenter | (header ? Qt::AlignLeft : Qt::AlignHCenter));
  default:
    return {};
  }
}

QVariant FrameTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.count())
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole)
    return section == 0 ? QStringLiteral("param")
                        : QString::number(m_columns.time(m_document, section).value_or(0));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags FrameTableModel::flags(const QModelIndex& index) const {
  if (!addressOf(index)) return Qt::NoItemFlags;
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool FrameTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !addressOf(index) || index.column() == 0) return false;
  // True means only that the text was handed on; dataChanged waits for cellChanged() or
  // allCellsChanged().
  emit edited(*addressOf(index), value.toString());
  return true;
}

void FrameTableModel::cellChanged(CellAddress cell) {
  const QModelIndex changed = index(cell.parameter, cell.frame);
  emit dataChanged(changed, changed);
}

void FrameTableModel::allCellsChanged() {
  // In an empty table index(0, 0) would be invalid, so nothing is emitted.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
