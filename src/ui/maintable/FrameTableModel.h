#pragma once

#include "document/MyDocument.h"

#include <QAbstractTableModel>
#include <vector>

// The document's frame table as a Qt table: one row per parameter, column 0 the parameter
// names, columns 1 ... N the frames in time order.
class FrameTableModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit FrameTableModel(MyDocument& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A typed value is handed on as `edited`; the table decides what it does to the document.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Whether parameter `row` is shown, as the header frame says.
  bool isRowShown(int row) const;

  // Call after the frame table was rebuilt: the columns are looked up afresh.
  void reload();
  // Call after cells changed in place: one cell, or every cell.
  void cellChanged(int row, int column);
  void allCellsChanged();

signals:
  void edited(int row, int column, const QString& text);

private:
  const ImageAndTextCell* cellAt(const QModelIndex& index) const;

  MyDocument& m_document;
  // Frames by column, so that a long document's cells are reached without walking the map.
  std::vector<const FrameTable::value_type*> m_columns;
};
