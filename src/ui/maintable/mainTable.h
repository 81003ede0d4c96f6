#pragma once

#include "table/TableUpdate.h"

#include <QTableView>
#include <cstdint>
#include <vector>

class FrameTableModel;
class MyDocument;
class QAction;
class QItemSelectionRange;
class QMenu;
class QModelIndex;
class VeltranoError;

// The main window's table view over the document's frame table: one row per parameter (shown
// ones 14 px high, hidden ones a 1-px sliver), column 0 the names, one 50-px column per frame.
// It carries the table's commands; each is named after the menu command it serves.
class mainTable : public QTableView {
  Q_OBJECT

public:
  static constexpr int kShownRowHeight = 14;
  static constexpr int kHiddenRowHeight = 1;
  static constexpr int kColumnWidth = 50;
  static constexpr int kMinimumColumnWidth = 10;

  explicit mainTable(MyDocument& document, QWidget* parent = nullptr);

  MyDocument& document() const { return m_document; }
  FrameTableModel& tableModel() const { return *m_model; }

  // 1 when the frame table changed since the current signal was last synthesized.
  std::uint8_t _bSynthesize = 0;

  // Re-reads the frame table after it was rebuilt and lays out rows and columns again.
  void reloadTable();
  // Redraws every cell after values changed in place, marks the table for synthesis and the
  // document as changed.
  void refreshTable();
  // Makes `column` the only selected column and scrolls it into view.
  void selectaColumn(int column);

  // Selected parameter rows (cells of the row, or its name clicked) and frame columns (whole
  // columns, by their titles), ascending.
  std::vector<int> selectedRowIndexes() const;
  std::vector<int> selectedColumnIndexes() const;

  // Whether the command named by the action's identifier can run now.
  bool validateMenuItem(const QAction& item) const;

  // Menu commands.
  void undo();
  void redo();
  void revertDocumentToSaved();
  void editAddColumns();
  void modifyColumns();
  void editRemoveColumns();
  void anchorRemoveAll();
  void anchorRemoveSelection();
  void InterpolateAll();
  void InterpolateSelection();
  void PlayCurrent() { play(kPlayCurrent); }
  void PlayPrevious() { play(kPlayPrevious); }
  void PlayAudio() { play(kPlayModel); }
  // Plays channel `channel` (0 current, 1 previous, 2 model); the current signal is first
  // synthesized again when the table changed. A channel without samples plays nothing.
  void PlayDocument(int channel);
  void fileSaveAudio();
  // Writes the current signal as a 16-bit WAV file; false (and the user told) on failure.
  bool saveAudioTo(const QString& path);
  // Context-menu commands on the cell that was right-clicked.
  void addAnchor();
  void removeAnchor();

  QMenu* contextMenu() const { return m_contextMenu; }

signals:
  // The document's contents or its changed mark may differ: windows refresh what they show.
  void documentChanged();
  // A passing note for the window's status bar (for example: no audio device).
  void statusMessage(const QString& message);

private:
  bool isWholeColumn(const QItemSelectionRange& range) const;
  void selectRowOfName(const QModelIndex& index);
  enum PlayChannel { kPlayCurrent = 0, kPlayPrevious = 1, kPlayModel = 2 };
  void play(int channel);
  void applyLayout();
  void apply(const TableUpdate& update);
  void typedEdit(int row, int column, const QString& text);
  void showContextMenu(const QPoint& position);
  void rebuildAfterRestore();
  void showError(const VeltranoError& error, const QString& buttonText);
  template <class Command> void run(Command&& command, const QString& buttonText);

  MyDocument& m_document;
  FrameTableModel* m_model;
  QMenu* m_contextMenu;
  QPoint m_contextCell{-1, -1}; // (column, row) of the last right click
  int m_editedRow = -1;
  int m_editedColumn = -1;
};
