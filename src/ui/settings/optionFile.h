#pragma once

#include "SettingControls.h"
#include "SettingsSheet.h"
#include "document/EditedSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The file settings: the sample rate, the length and the update interval of the table, the
// two editing switches, and whether every synthesis starts from the same noise. OK refuses a grid
// the table cannot take, saying why, and the sheet stays open to correct it.
class optionFile : public SettingsSheet {
  Q_OBJECT

public:
  explicit optionFile(QWidget* parent = nullptr);

  // `sameNoise`: "Same noise in every synthesis", the application's option, not the document's.
  void setup(const FileSettings& settings, bool sameNoise);
  FileSettings save() const;
  bool sameNoise() const;

  QComboBox* _popupSR;
  QLineEdit* m_nFileLength;
  QLineEdit* m_nInterval;
  QCheckBox* _sameNoise;

private:
  bool mayConfirm() override;

  EditedSettings m_edited;
  SettingControls m_controls;
};
