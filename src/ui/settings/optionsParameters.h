#pragma once

#include "SettingsSheet.h"
#include "document/EditedSettings.h"

#include <array>
#include <memory>

class ColorWell;
class DocumentSession;
class QButtonGroup;
class QCheckBox;
class QPushButton;

// The parameter display settings: a check box per parameter (shown or not), a colour well per
// row group, and the synthesizer's configuration. Its Parameters button opens the range editor
// over it, whose OK changes the document's limits and defaults at once.
class optionsParameters : public SettingsSheet {
  Q_OBJECT

public:
  explicit optionsParameters(std::shared_ptr<DocumentSession> session, QWidget* parent = nullptr);

  void setup(const DisplaySettings& settings);
  DisplaySettings save() const;
  // Opens the range editor on this sheet.
  void parameterstButton();

  // The check boxes by parameter, each named "_" and the parameter's name ("_f0", "_b7", ...).
  std::array<QCheckBox*, kParameterCount> m_shown{};
  std::array<ColorWell*, DisplaySettings::kGroups> _colorSet{};
  // Cascade-parallel carries tag 1, all-parallel tag 0.
  QButtonGroup* _methodGroup;
  QPushButton* m_parametersButton;

private:
  void defaultSetting() override;

  std::shared_ptr<DocumentSession> m_session;
};
