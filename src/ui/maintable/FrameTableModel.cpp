/*
 * Presents the document's frame table to Qt views through a list of pointers, one for each entry
 * of the table, in the table's own order. reload() fills the list, and cellAt() is the checked way
 * from an index to a cell. The pointers refer to entries the document owns, so reload() must
 * follow any replacement of the table before a view reads again. Edits leave through `edited` and
 * do not change the document here.
 */
#include "FrameTableModel.h"

#include <QBrush>
#include <QColor>

namespace {

QColor toQColor(const RGBAColor& c) {
  return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

} // namespace

FrameTableModel::FrameTableModel(MyDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document) {
  reload();
}

// Entries added to the table stay invisible until this runs, because the counts come from the
// list. Clearing and filling happen inside the reset, so that no view combines old indexes with
// new columns.
void FrameTableModel::reload() {
  beginResetModel();
  m_columns.clear();
  m_columns.reserve(m_document._dataTableDictionary.size());
  for (const auto& entry : m_document._dataTableDictionary)
    m_columns.push_back(&entry);
  endResetModel();
}

int FrameTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || m_columns.empty() ? 0 : kParameterCount;
}

int FrameTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// A valid index has no negative row or column, so only the upper bounds are checked; they catch an
// index kept from a longer table. They cannot tell whether the entry behind a pointer still
// exists. Each entry must hold kParameterCount cells.
const ImageAndTextCell* FrameTableModel::cellAt(const QModelIndex& index) const {
  if (!index.isValid() || index.column() >= static_cast<int>(m_columns.size()) ||
      index.row() >= kParameterCount)
    return nullptr;
  return &m_columns[index.column()]->second[index.row()];
}

// The first entry stands for the names column, and its cell decides for the whole row. Without
// columns no row is shown.
bool FrameTableModel::isRowShown(int row) const {
  return !m_columns.empty() && row >= 0 && row < kParameterCount &&
         m_columns.front()->second[row]._bSelected == 1;
}

QVariant FrameTableModel::data(const QModelIndex& index, int role) const {
  const ImageAndTextCell* cell = cellAt(index);
  if (!cell) return {};
  const bool header = index.column() == 0;
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    // The names column shows the parameter's name, a frame its stored text, so an editor opens
    // with exactly what the cell displays.
    return QString::fromStdString(header ? cell->_strName.str() : cell->text);
  case Qt::BackgroundRole:
    return QBrush(cell->_bAnchor == 1 ? QColor(Qt::red) : toQColor(cell->_nsbgColor));
  case Qt::ToolTipRole:
    return QString::fromStdString(cell->_strDefinition);
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(Qt::AlignVCenter | (header ? Qt::AlignLeft : Qt::AlignHCenter));
  default:
    return {};
  }
}

QVariant FrameTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_columns.size()))
    return QAbstractTableModel::headerData(section, orientation, role);
  // A frame's heading is its key in the table, unchanged.
  if (role == Qt::DisplayRole)
    return section == 0 ? QStringLiteral("param")
                        : QString::fromStdString(m_columns[section]->first);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

// Names are enabled but can be neither selected nor edited; an index without a cell gets no flags
// at all.
Qt::ItemFlags FrameTableModel::flags(const QModelIndex& index) const {
  if (!cellAt(index)) return Qt::NoItemFlags;
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// The cell keeps its old text until the receiver of `edited` changes it and calls cellChanged();
// true says only that the text was passed on.
bool FrameTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !cellAt(index) || index.column() == 0) return false;
  emit edited(index.row(), index.column(), value.toString());
  return true;
}

void FrameTableModel::cellChanged(int row, int column) {
  const QModelIndex changed = index(row, column);
  emit dataChanged(changed, changed);
}

// An empty table has no last cell to name, so nothing is sent.
void FrameTableModel::allCellsChanged() {
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
