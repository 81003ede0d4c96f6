/*
 * Moves analysis settings into the controls and back: save() stores the controls into a copy of
 * the settings from setup(), and defaultSetting() merely shows defaults, which reach the caller
 * through save().
 */
#include "AnalysisSheet.h"

AnalysisSheet::AnalysisSheet(const QString& title, QWidget* parent)
    : SettingsSheet(title, tr("Default"), parent), m_controls(this) {}

void AnalysisSheet::setup(const AnalysisSettings& settings, double fs) {
  // Set first, because putDefaults() and prepareControls() depend on this rate.
  m_dAnalysisSampleRate = fs;
  m_edited.analysis = settings;
  prepareControls();
  showSettings(settings);
}

AnalysisSettings AnalysisSheet::save() const {
  EditedSettings edited = m_edited;
  m_controls.store(edited);
  return edited.analysis;
}

void AnalysisSheet::defaultSetting() {
  AnalysisSettings defaults = m_edited.analysis;
  putDefaults(defaults);
  showSettings(defaults);
}

void AnalysisSheet::showSettings(const AnalysisSettings& settings) {
  EditedSettings shown = m_edited;
  shown.analysis = settings;
  m_controls.show(shown);
}
