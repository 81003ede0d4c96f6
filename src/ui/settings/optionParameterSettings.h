#pragma once

#include "SettingsSheet.h"
#include "document/EditedSettings.h"

class parametersTableView;

// The range editor: each parameter's minimum, maximum and default, typed into a table. Reset
// shows the factory values; nothing reaches the document before OK.
class optionParameterSettings : public SettingsSheet {
  Q_OBJECT

public:
  explicit optionParameterSettings(QWidget* parent = nullptr);

  // The ranges in use, and the factory ones that Reset shows.
  void setup(const ParameterRanges& ranges, const ParameterRanges& factory);
  ParameterRanges save() const;

  parametersTableView* mTableView;

private:
  void defaultSetting() override;

  ParameterRanges m_factory;
};
