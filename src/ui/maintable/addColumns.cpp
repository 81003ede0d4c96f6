/*
 * Builds the sheet's widgets and uses the button group's ids as the location codes, so setup() and
 * save() exchange them with the document directly. Both buttons only close the sheet with a result
 * code; the document stays untouched until save() is called.
 */
#include "addColumns.h"

#include "document/IntegerText.h"
#include "document/MyDocument.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

addColumns::addColumns(QWidget* parent)
    : QDialog(parent), _groupLocation(new QButtonGroup(this)), _duration(new QLineEdit(this)) {
  setWindowTitle(tr("Add Frames"));
  auto* layout = new QVBoxLayout(this);
  const QString choices[] = {tr("At the beginning"), tr("After the selected column"),
                             tr("At the end")};
  for (int code = 0; code < 3; ++code) {
    auto* choice = new QRadioButton(choices[code], this);
    _groupLocation->addButton(choice, code);
    layout->addWidget(choice);
  }
  auto* form = new QFormLayout;
  form->addRow(tr("Duration (ms):"), _duration);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(this);
  okButton = buttons->addButton(QDialogButtonBox::Ok);
  cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
  okButton->setDefault(true);
  layout->addWidget(buttons);
  // Codes 1000 and 1001 are not QDialog's own 1 and 0, so done() emits finished() but neither
  // accepted() nor rejected().
  connect(okButton, &QPushButton::clicked, this, [this] { done(kOK); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { done(kCancel); });
}

addColumns* addColumns::showInWindow(QWidget* window, const MyDocument& document) {
  auto* sheet = new addColumns(window);
  // The sheet deletes itself once closed, so the returned pointer must not be kept beyond that.
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setup(document);
  sheet->open();
  return sheet;
}

void addColumns::setup(const MyDocument& document) {
  // A stored code outside 0 ... 2 has no button, and then no choice is checked.
  QAbstractButton* choice = _groupLocation->button(document._nindexModifyColumn);
  if (choice) choice->setChecked(true);
  _duration->setText(QString::number(document._nDurationModifyColumn));
}

void addColumns::save(MyDocument& document) const {
  document._nindexModifyColumn = _groupLocation->checkedId();
  document._nDurationModifyColumn = integerValueOf(_duration->text().toStdString());
}
