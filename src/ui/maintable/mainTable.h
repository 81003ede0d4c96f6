#pragma once

#include <QTableView>

class FrameTableModel;
class MyDocument;

// The main window's table view over the document's frame table: shown parameters are rows
// 14 px high, hidden ones a 1-px sliver; every column is 50 px wide.
class mainTable : public QTableView {
  Q_OBJECT

public:
  static constexpr int kShownRowHeight = 14;
  static constexpr int kHiddenRowHeight = 1;
  static constexpr int kColumnWidth = 50;
  static constexpr int kMinimumColumnWidth = 10;

  explicit mainTable(MyDocument& document, QWidget* parent = nullptr);

  FrameTableModel& tableModel() const { return *m_model; }

  // Re-reads the frame table after it was rebuilt and lays out rows and columns again.
  void reloadTable();

private:
  void applyLayout();

  MyDocument& m_document;
  FrameTableModel* m_model;
};
