#pragma once

#include "SettingControls.h"
#include "SettingsSheet.h"
#include "document/EditedSettings.h"

// An analysis settings sheet (FFT/LPC, spectrogram, pitch): its controls edit a copy of the
// document's analysis settings, for the sample rate of channel 0 when it was set up.
class AnalysisSheet : public SettingsSheet {
  Q_OBJECT

public:
  // Fills the controls from `settings`, for a signal of `fs` Hz.
  void setup(const AnalysisSettings& settings, double fs);
  // The settings as set up, with the controls stored into them.
  AnalysisSettings save() const;

  double m_dAnalysisSampleRate = 11025.0;

protected:
  AnalysisSheet(const QString& title, QWidget* parent);

  SettingControls& controls() { return m_controls; }
  // This sheet's defaults for m_dAnalysisSampleRate into `settings`.
  virtual void putDefaults(AnalysisSettings& settings) const = 0;
  // Called before the controls show the settings set up: pop-ups get their items for the rate.
  virtual void prepareControls() {}

private:
  void defaultSetting() override;
  void showSettings(const AnalysisSettings& settings);

  EditedSettings m_edited;
  SettingControls m_controls;
};
