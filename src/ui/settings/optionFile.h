#pragma once

#include "SettingControls.h"
#include "SettingsSheet.h"
#include "document/EditedSettings.h"

class QComboBox;
class QLineEdit;

// The file settings: the sample rate, the length and the update interval of the table, and the
// two editing switches. OK refuses a grid the table cannot take, saying why, and the sheet stays
// open to correct it.
class optionFile : public SettingsSheet {
  Q_OBJECT

public:
  explicit optionFile(QWidget* parent = nullptr);

  void setup(const FileSettings& settings);
  FileSettings save() const;

  QComboBox* _popupSR;
  QLineEdit* m_nFileLength;
  QLineEdit* m_nInterval;

private:
  bool mayConfirm() override;

  EditedSettings m_edited;
  SettingControls m_controls;
};
