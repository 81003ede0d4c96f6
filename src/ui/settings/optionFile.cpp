/*
 * Builds the file settings' controls and moves values between them and a FileSettings. setup()
 * keeps the given settings as a base and fills the controls from it; save() lays the controls over
 * a copy of that base, and mayConfirm() checks the outcome of the same save() before OK may close
 * the sheet. The noise check box stays outside the bound controls and travels through setup()'s
 * second argument and sameNoise().
 */
#include "optionFile.h"

#include "table/ApplySettings.h"
#include "ui/common/Alerts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

optionFile::optionFile(QWidget* parent)
    : SettingsSheet(tr("File Settings"), QString(), parent),
      _sameNoise(new QCheckBox(tr("Same noise in every synthesis"), this)), m_controls(this) {
  _sameNoise->setObjectName(QStringLiteral("_sameNoise"));
  _sameNoise->setToolTip(tr("Every synthesis starts from the same noise and source state, so that "
                            "the same table always gives the same samples"));
  _popupSR = m_controls.sampleRatePopUp("_popupSR", "file.sample_rate");
  m_nFileLength = m_controls.field("m_nFileLength", "file.length_ms");
  m_nInterval = m_controls.field("m_nInterval", "file.interval_ms");
  auto* form = new QFormLayout;
  form->addRow(tr("Sample rate (Hz):"), _popupSR);
  form->addRow(tr("Length (ms):"), m_nFileLength);
  form->addRow(tr("Update interval (ms):"), m_nInterval);
  form->addRow(m_controls.twoChoices("_interpolationGroup", "file.interpolate",
                                     tr("After each typed value"), tr("Interpolate"),
                                     tr("Do not interpolate")));
  form->addRow(m_controls.twoChoices("_anchorGroup", "file.anchor", tr("Typed values"),
                                     tr("Become anchors"), tr("Do not become anchors")));
  form->addRow(_sameNoise);
  addContent(form);
}

void optionFile::setup(const FileSettings& settings, bool sameNoise) {
  m_edited.file = settings;
  m_controls.show(m_edited);
  _sameNoise->setChecked(sameNoise);
}

bool optionFile::sameNoise() const {
  return _sameNoise->isChecked();
}

// The controls are bound to settings inside a whole EditedSettings, so the file part is stored
// through a copy of one. m_edited stays as setup() left it, and a refused OK can be followed by
// another save().
FileSettings optionFile::save() const {
  EditedSettings edited = m_edited;
  m_controls.store(edited);
  return edited.file;
}

// An empty text from problem() means that the settings are acceptable; otherwise the text becomes
// the alert's message.
bool optionFile::mayConfirm() {
  const std::string problem = save().problem();
  if (problem.empty()) return true;
  showAlertSheet(this, QString::fromStdString(std::string(kFileSettingsError)),
                 QString::fromStdString(problem), QStringLiteral("OK"));
  return false;
}
