/*
 * The constructor binds each control to a "pitch." setting and sets them out in two forms side by
 * side, tracking on the left and display on the right. No control is kept in a member, since
 * reading and writing go through the bindings alone.
 */
#include "optionPitch.h"

#include "document/SettingsConversions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>

optionPitch::optionPitch(QWidget* parent) : AnalysisSheet(tr("Pitch Settings"), parent) {
  SettingControls& c = controls();
  auto* tracking = new QFormLayout;
  tracking->addRow(tr("Window length (ms):"), c.field("_WindowLength", "pitch.window_ms"));
  tracking->addRow(tr("Step size (ms):"), c.field("_StepSize", "pitch.step_ms"));
  tracking->addRow(tr("Frequency deviation (Hz):"),
                   c.field("_FrequencyDeviation", "pitch.deviation_hz"));
  tracking->addRow(tr("Threshold (%):"), c.field("_Threshold", "pitch.threshold_percent"));
  tracking->addRow(tr("Calculation low (Hz):"), c.field("_CalculationLow", "pitch.low_hz"));
  tracking->addRow(tr("Calculation high (Hz):"), c.field("_CalculationHigh", "pitch.high_hz"));

  auto* display = new QFormLayout;
  display->addRow(tr("Display low (Hz):"), c.field("_DisplayLow", "pitch.display_low_hz"));
  display->addRow(tr("Display high (Hz):"), c.field("_DisplayHigh", "pitch.display_high_hz"));
  // The check box takes the place of the row's label, and the field beside it stays editable and
  // is stored whether or not the box is checked.
  display->addRow(
      c.checkBox("_drawFrequencyGrid", "pitch.draw_frequency_grid", tr("Frequency grid (Hz):")),
      c.field("_FrequencyGrid", "pitch.frequency_grid_hz"));
  display->addRow(c.checkBox("_drawTimeGrid", "pitch.draw_time_grid", tr("Time grid (ms):")),
                  c.field("_TimeGrid", "pitch.time_grid_ms"));

  auto* columns = new QGridLayout;
  columns->addLayout(tracking, 0, 0);
  columns->addLayout(display, 0, 1);
  addContent(columns);
}

// These defaults do not depend on the sample rate, unlike those of the FFT/LPC and spectrogram
// sheets.
void optionPitch::putDefaults(AnalysisSettings& settings) const {
  putPitchDefaults(settings);
}
