/*
 * The sheet passes ranges to and from its table view: setup() shows those in use and save() reads
 * back what the table holds.
 */
#include "optionParameterSettings.h"

#include "parametersTableView.h"

#include <QVBoxLayout>

optionParameterSettings::optionParameterSettings(QWidget* parent)
    : SettingsSheet(tr("Parameter Ranges"), tr("Reset"), parent),
      mTableView(new parametersTableView(this)) {
  auto* layout = new QVBoxLayout;
  layout->addWidget(mTableView);
  addContent(layout);
  // Room for the five columns and some twenty rows.
  resize(660, 420);
}

void optionParameterSettings::setup(const ParameterRanges& ranges, const ParameterRanges& factory) {
  // A copy is kept so that Reset can refill the table without going back to the document.
  m_factory = factory;
  mTableView->setup(ranges);
}

ParameterRanges optionParameterSettings::save() const {
  return mTableView->ranges();
}

void optionParameterSettings::defaultSetting() {
  mTableView->setup(m_factory);
}
