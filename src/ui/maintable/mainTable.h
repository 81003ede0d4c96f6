#pragma once

#include "document/FrameTable.h"

#include <QTableView>
#include <memory>
#include <optional>
#include <vector>

class DocumentSession;
class addColumns;
class QAction;
class QItemSelectionRange;
class QMenu;
class QModelIndex;

// The main window's table view over the document's frame table: one row per parameter (shown
// ones 14 px high, hidden ones a 1-px sliver), column 0 the names, one 50-px column per frame.
// The names column stays in view while the frames scroll sideways under it. The view carries
// the table's own commands, each named after the menu command it serves; the document-wide ones
// (undo, play, ...) are the session's.
class mainTable : public QTableView {
  Q_OBJECT

public:
  static constexpr int kShownRowHeight = 14;
  static constexpr int kHiddenRowHeight = 1;
  static constexpr int kColumnWidth = 50;
  static constexpr int kMinimumColumnWidth = 10;

  explicit mainTable(std::shared_ptr<DocumentSession> session, QWidget* parent = nullptr);

  DocumentSession& session() const { return *m_session; }

  // Makes `column` the only selected column and scrolls it into view.
  void selectaColumn(int column);

  // Selected parameter rows (cells of the row, or its name clicked) and frame columns (whole
  // columns, by their titles), ascending.
  std::vector<int> selectedRowIndexes() const;
  std::vector<int> selectedColumnIndexes() const;
  // The single selected column: with several, the one most recently added to the selection;
  // -1 with none.
  int selectedColumn() const;
  // The column an analysis of one frame takes: the selected column, else the current cell's;
  // -1 with neither.
  int analysedColumn() const;

  // Whether the table command named by the action's identifier can run now.
  bool validateMenuItem(const QAction& item) const;

  // Menu commands.
  void editAddColumns();
  // Inserts frames as the document's last choices say, or as `choices` (the sheet's, kept then).
  void modifyColumns(const addColumns* choices = nullptr);
  void editRemoveColumns();
  void anchorRemoveAll();
  void anchorRemoveSelection();
  void InterpolateAll();
  void InterpolateSelection();
  // Context-menu commands on the cell that was right-clicked.
  void addAnchor();
  void removeAnchor();
  // The selected cells' values as tab-separated text on the clipboard, a line per parameter;
  // and the clipboard's text pasted from the current cell on, as one edit.
  void copy();
  void paste();

  QMenu* contextMenu() const { return m_contextMenu; }
  // The names column that stays in view (a view of its own over the same model).
  QTableView* namesColumn() const { return m_names; }

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void layOutNamesColumn();
  bool isWholeColumn(const QItemSelectionRange& range) const;
  void selectRowOfName(const QModelIndex& index);
  void applyLayout();
  void typedEdit(CellAddress cell, const QString& text);
  void showContextMenu(const QPoint& position);
  void setContextAnchor(bool anchor);

  std::shared_ptr<DocumentSession> m_session;
  QTableView* m_names;
  QMenu* m_contextMenu;
  QAction* m_addAnchor;
  QAction* m_removeAnchor;
  std::optional<CellAddress> m_contextCell; // of the last right click
};
