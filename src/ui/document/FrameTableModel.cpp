#include "FrameTableModel.h"

#include "ui/qtcanvas/QtCanvas.h"

#include <QBrush>
#include <QColor>

FrameTableModel::FrameTableModel(const MyDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_columns(document) {}

void FrameTableModel::reload() {
  beginResetModel();
  m_columns.refresh(m_document);
  endResetModel();
}

int FrameTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || m_columns.count() == 0 ? 0 : kParameterCount;
}

int FrameTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_columns.count();
}

const ImageAndTextCell* FrameTableModel::cellAt(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  return m_columns.cell(m_document, {index.column(), index.row()});
}

bool FrameTableModel::isRowShown(int row) const {
  const ImageAndTextCell* header = m_columns.cell(m_document, {0, row});
  return header && header->_bSelected == 1;
}

QVariant FrameTableModel::data(const QModelIndex& index, int role) const {
  const ImageAndTextCell* cell = cellAt(index);
  if (!cell) return {};
  const bool header = index.column() == 0;
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return QString::fromStdString(header ? cell->_strName.str() : cell->text);
  case Qt::BackgroundRole:
    return QBrush(cell->_bAnchor == 1 ? QColor(Qt::red) : QtCanvas::toQColor(cell->_nsbgColor));
  case Qt::ToolTipRole:
    return QString::fromStdString(cell->_strDefinition);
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
    return section == 0 ? QStringLiteral("param") : QString::number(m_columns.time(section));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags FrameTableModel::flags(const QModelIndex& index) const {
  if (!cellAt(index)) return Qt::NoItemFlags;
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool FrameTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !cellAt(index) || index.column() == 0) return false;
  emit edited(index.row(), index.column(), value.toString());
  return true;
}

void FrameTableModel::cellChanged(int row, int column) {
  const QModelIndex changed = index(row, column);
  emit dataChanged(changed, changed);
}

void FrameTableModel::allCellsChanged() {
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
