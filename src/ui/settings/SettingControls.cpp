/*
 * Each factory method looks up a setting by name, makes a widget owned by the sheet and appends a
 * pair of closures to m_bindings: one copies the setting into the widget, the other copies the
 * widget back. show() and store() then run these pairs in the order the controls were made, so a
 * new control takes part in both without further code. The closures hold plain widget pointers, so
 * neither method may be called once the sheet's widgets are gone.
 */
#include "SettingControls.h"

#include "document/NamedSettings.h"
#include "document/SettingsConversions.h"
#include "document/StkText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// An unknown name throws while the sheet is being built, before a widget or binding is made for
// it. The bindings capture the returned reference, so the setting has to outlive them.
const NamedSetting& settingNamed(std::string_view name) {
  const NamedSetting* setting = namedSetting(name);
  if (!setting) throw std::logic_error("a sheet names no setting " + std::string(name));
  return *setting;
}

} // namespace

QLineEdit* SettingControls::field(const char* objectName, std::string_view name) {
  const NamedSetting& setting = settingNamed(name);
  auto* edit = new QLineEdit(m_sheet);
  edit->setObjectName(QString::fromLatin1(objectName));
  m_bindings.push_back({[edit, &setting](const EditedSettings& s) {
                          edit->setText(QString::fromStdString(shownText(setting, s)));
                        },
                        [edit, &setting](EditedSettings& s) {
                          setting.store(s, fieldValueOf(setting, edit->text().toStdString()));
                        }});
  return edit;
}

QCheckBox* SettingControls::checkBox(const char* objectName, std::string_view name,
                                     const QString& text) {
  const NamedSetting& setting = settingNamed(name);
  auto* box = new QCheckBox(text, m_sheet);
  box->setObjectName(QString::fromLatin1(objectName));
  // Any value other than 0 shows as checked and is handed back as 1.0, so a 2 comes back as 1 even
  // when the box was not touched.
  m_bindings.push_back(
      {[box, &setting](const EditedSettings& s) { box->setChecked(setting.value(s) != 0.0); },
       [box, &setting](EditedSettings& s) { setting.store(s, box->isChecked() ? 1.0 : 0.0); }});
  return box;
}

QGroupBox* SettingControls::twoChoices(const char* objectName, std::string_view name,
                                       const QString& title, const QString& first,
                                       const QString& second) {
  const NamedSetting& setting = settingNamed(name);
  auto* box = new QGroupBox(title, m_sheet);
  auto* group = new QButtonGroup(m_sheet);
  group->setObjectName(QString::fromLatin1(objectName));
  auto* layout = new QVBoxLayout(box);
  // The tags are given explicitly because the closures below find the buttons by 1 and 0; ids
  // chosen by QButtonGroup itself would be negative.
  for (const auto& [text, tag] : {std::pair{first, 1}, std::pair{second, 0}}) {
    auto* choice = new QRadioButton(text, box);
    group->addButton(choice, tag);
    layout->addWidget(choice);
  }
  m_bindings.push_back(
      {[group, &setting](const EditedSettings& s) {
         group->button(setting.value(s) != 0.0 ? 1 : 0)->setChecked(true);
       },
       [group, &setting](EditedSettings& s) { setting.store(s, group->checkedId() == 1); }});
  return box;
}

QComboBox* SettingControls::sampleRatePopUp(const char* objectName, std::string_view name) {
  const NamedSetting& setting = settingNamed(name);
  auto* popUp = new QComboBox(m_sheet);
  popUp->setObjectName(QString::fromLatin1(objectName));
  popUp->addItems({QStringLiteral("11025"), QStringLiteral("22050")});
  m_bindings.push_back({[popUp, &setting](const EditedSettings& s) {
                          // The comparison is exact and everything else falls to the second item:
                          // a rate of 16000 shows as 22050, and store() then hands over 22050.
                          popUp->setCurrentIndex(setting.value(s) == 11025.0 ? 0 : 1);
                        },
                        [popUp, &setting](EditedSettings& s) {
                          setting.store(s, popUp->currentIndex() == 0 ? 11025.0 : 22050.0);
                        }});
  return popUp;
}

QComboBox* SettingControls::windowLengthPopUp(const char* objectName, std::string_view name,
                                              std::int32_t AnalysisSettings::*selector) {
  const NamedSetting& setting = settingNamed(name);
  // The pop-up starts without items, and selecting an index in an empty one has no effect, so
  // fillWindowLengths() must have run before show().
  auto* popUp = new QComboBox(m_sheet);
  popUp->setObjectName(QString::fromLatin1(objectName));
  m_bindings.push_back({[popUp, selector, &setting](const EditedSettings& s) {
                          // The length in use, when it is an item's; else the stored item.
                          const int item = windowItemOfLength(truncateToInt32(setting.value(s)));
                          popUp->setCurrentIndex(item >= 0 ? item
                                                           : windowItemOf(s.analysis.*selector));
                        },
                        [popUp, &setting](EditedSettings& s) {
                          // Only the length of the chosen item is handed over; the selector serves
                          // this binding for showing alone.
                          setting.store(s, windowLengthOfItem(popUp->currentIndex()));
                        }});
  return popUp;
}

void SettingControls::fillWindowLengths(QComboBox& popUp, double fs) {
  // Clearing drops the selection, and the first item added becomes the current one, so show() has
  // to follow a refill to bring back the setting's own item.
  popUp.clear();
  for (int item = 0; item < kWindowLengthItems; ++item)
    popUp.addItem(QString::fromStdString(windowLengthItemTitle(item, fs)));
}

void SettingControls::show(const EditedSettings& settings) const {
  for (const Binding& binding : m_bindings)
    binding.show(settings);
}

void SettingControls::store(EditedSettings& settings) const {
  for (const Binding& binding : m_bindings)
    binding.store(settings);
}
