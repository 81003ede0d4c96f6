#include "mainTable.h"

#include "FrameTableModel.h"

#include <QFontDatabase>
#include <QHeaderView>

mainTable::mainTable(MyDocument& document, QWidget* parent)
    : QTableView(parent), m_document(document), m_model(new FrameTableModel(document, this)) {
  QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  small.setPixelSize(10);
  setFont(small);
  setModel(m_model);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(kMinimumColumnWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  applyLayout();
}

void mainTable::reloadTable() {
  m_model->reload();
  applyLayout();
}

void mainTable::applyLayout() {
  for (int row = 0; row < m_model->rowCount(); ++row)
    setRowHeight(row, m_model->isRowShown(row) ? kShownRowHeight : kHiddenRowHeight);
  clearSelection();
}
