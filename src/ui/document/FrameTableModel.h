#pragma once

#include "table/FrameColumns.h"

#include <QAbstractTableModel>

class MyDocument;

// The document's frame table as a Qt table: one row per parameter, column 0 the parameter
// names, columns 1 ... N the frames in time order. Cells are looked up by their place at every
// read; after the table was replaced they read as empty until reload() lays the columns out
// again, so a rebuild can never leave the views reading freed frames.
class FrameTableModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit FrameTableModel(const MyDocument& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A typed value is handed on as `edited`; the session decides what it does to the document.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Whether parameter `row` is shown, as the header frame says.
  bool isRowShown(int row) const;
  // The cell's address when the index names a cell of the current table.
  std::optional<CellAddress> addressOf(const QModelIndex& index) const;

  // Call after the frame table was replaced: the columns are laid out afresh.
  void reload();
  // Call after cells changed in place: one cell, or every cell.
  void cellChanged(CellAddress cell);
  void allCellsChanged();

signals:
  void edited(CellAddress cell, const QString& text);

private:
  const MyDocument& m_document;
  FrameColumns m_columns;
};
