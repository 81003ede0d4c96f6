/*
 * Presents a copy of the parameter ranges as an editable table, one row per parameter, with the
 * three numbers open to editing and the name and description fixed. setRanges() replaces the copy
 * as a whole, setData() changes single numbers in it, and both notify the attached views.
 * valueIn() ties columns to numbers for reading and writing alike.
 */
#include "ParameterRangesModel.h"

#include "document/IntegerText.h"

namespace {

// The value a column of the row holds; null for the name and the description.
template <class Row> auto valueIn(Row& row, int column) -> decltype(&row.minimum) {
  // Row is deduced as const from data() and as mutable from setData(), so one switch yields a
  // read-only pointer for the first and a writable one for the second.
  switch (column) {
  case ParameterRangesModel::kMinimum:
    return &row.minimum;
  case ParameterRangesModel::kMaximum:
    return &row.maximum;
  case ParameterRangesModel::kDefault:
    return &row.defaultValue;
  default:
    return nullptr;
  }
}

} // namespace

void ParameterRangesModel::setRanges(const ParameterRanges& ranges) {
  beginResetModel();
  m_ranges = ranges;
  endResetModel();
}

int ParameterRangesModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : kParameterCount;
}

int ParameterRangesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant ParameterRangesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const ParameterRanges::Row& row = m_ranges.rows[index.row()];
  const bool text = index.column() == kName || index.column() == kDescription;
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    switch (index.column()) {
    case kName:
      return QString::fromStdString(row.name);
    case kDescription:
      return QString::fromStdString(row.definition);
    default:
      // The pointer cannot be null here, since the two text columns are handled above.
      return QString::number(*valueIn(row, index.column()));
    }
  case Qt::ToolTipRole:
    return index.column() == kDescription ? QString::fromStdString(row.definition) : QVariant();
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignHCenter));
  default:
    return {};
  }
}

QVariant ParameterRangesModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kTitles[kColumns] = {"param", "Min", "Max", "Default", "Description"};
  return section >= 0 && section < kColumns ? QString::fromLatin1(kTitles[section]) : QVariant();
}

Qt::ItemFlags ParameterRangesModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.column() != kName && index.column() != kDescription) flags |= Qt::ItemIsEditable;
  return flags;
}

bool ParameterRangesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Any role but EditRole, an invalid index and the text columns all end as null and are refused.
  std::int32_t* place = index.isValid() && role == Qt::EditRole
                            ? valueIn(m_ranges.rows[index.row()], index.column())
                            : nullptr;
  if (!place) return false;
  const std::int32_t typed = integerValueOf(value.toString().toStdString());
  // Retyping the same number counts as no change, so views get no dataChanged.
  if (typed == *place) return false;
  *place = typed;
  emit dataChanged(index, index);
  return true;
}
