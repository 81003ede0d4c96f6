#pragma once

#include "document/EditedSettings.h"

#include <QAbstractTableModel>

// The range editor's table over a copy of the parameters' limits and defaults: one row per
// parameter, hidden ones included; columns "param", "Min", "Max", "Default" and "Description".
// The three value columns take typed integers (a text that is no number is 0), unchecked:
// a minimum above the maximum or a default outside them is kept as typed.
class ParameterRangesModel : public QAbstractTableModel {
public:
  enum Column { kName, kMinimum, kMaximum, kDefault, kDescription, kColumns };

  explicit ParameterRangesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Shows `ranges` in place of what was shown.
  void setRanges(const ParameterRanges& ranges);
  const ParameterRanges& ranges() const { return m_ranges; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
  ParameterRanges m_ranges;
};
