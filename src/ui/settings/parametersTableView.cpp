/*
 * A fixed-layout table over a model that it creates and owns as its child. setup and ranges pass
 * straight through to that model, so the view keeps no ranges of its own.
 */
#include "parametersTableView.h"

#include "ParameterRangesModel.h"

#include <QHeaderView>

namespace {

constexpr int kColumnWidths[ParameterRangesModel::kColumns] = {50, 50, 50, 50, 400};

} // namespace

parametersTableView::parametersTableView(QWidget* parent)
    : QTableView(parent), m_model(new ParameterRangesModel(this)) {
  setModel(m_model);
  verticalHeader()->hide();
  // Left alone, the header takes its minimum from font and style, which can be taller than a
  // kRowHeight row.
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int column = 0; column < ParameterRangesModel::kColumns; ++column)
    setColumnWidth(column, kColumnWidths[column]);
  setWordWrap(false);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
}

void parametersTableView::setup(const ParameterRanges& ranges) {
  m_model->setRanges(ranges);
}

const ParameterRanges& parametersTableView::ranges() const {
  return m_model->ranges();
}
