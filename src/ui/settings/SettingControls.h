#pragma once

#include "document/EditedSettings.h"

#include <QString>
#include <functional>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

// The controls of a sheet that edit named settings (document/NamedSettings.h). Each control is
// made here, named as the sheet names it, and bound to its setting: show() fills every control
// from a copy of the settings, store() writes every control back into one through the setting's
// conversion, as if the user had typed the control's text.
class SettingControls {
public:
  explicit SettingControls(QWidget* sheet) : m_sheet(sheet) {}

  // An integer or real field.
  QLineEdit* field(const char* objectName, std::string_view setting);
  QCheckBox* checkBox(const char* objectName, std::string_view setting, const QString& text);
  // Two choices in a box: the first (tag 1) sets the flag, the second (tag 0) clears it. The
  // button group carries the object name.
  QGroupBox* twoChoices(const char* objectName, std::string_view setting, const QString& title,
                        const QString& first, const QString& second);
  // The sample-rate pop-up: "11025" and "22050"; the first shows a rate of exactly 11025.
  QComboBox* sampleRatePopUp(const char* objectName, std::string_view setting);
  // The window-length pop-up, showing the item of the length in use (the stored selector's
  // when the length is none of the items); fillWindowLengths() titles its items for a rate.
  QComboBox* windowLengthPopUp(const char* objectName, std::string_view setting,
                               std::int32_t AnalysisSettings::*selector);
  static void fillWindowLengths(QComboBox& popUp, double fs);

  void show(const EditedSettings& settings) const;
  void store(EditedSettings& settings) const;

private:
  struct Binding {
    std::function<void(const EditedSettings&)> show;
    std::function<void(EditedSettings&)> store;
  };

  QWidget* m_sheet;
  std::vector<Binding> m_bindings;
};
