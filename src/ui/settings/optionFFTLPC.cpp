/*
 * The constructor makes one bound control for each "fft." setting and arranges them in three
 * forms, so values travel through the bindings and not through code here. The sample rate enters
 * in three places: the titles of the window-length items, the applied window that follows a choice
 * of item, and the defaults.
 */
#include "optionFFTLPC.h"

#include "document/SettingsConversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

optionFFTLPC::optionFFTLPC(QWidget* parent) : AnalysisSheet(tr("FFT/LPC Settings"), parent) {
  SettingControls& c = controls();
  _popupWindowLength = c.windowLengthPopUp("_popupWindowLength", "fft.window_points",
                                           &AnalysisSettings::m_nFFTWindowLengthSelector);
  // Kept in a member because actionPtsSelector() rewrites its text; most other fields are reached
  // only through their bindings.
  m_nFFTAppliedWindowLength = c.field("m_nFFTAppliedWindowLength", "fft.applied_window_ms");

  auto* analysis = new QFormLayout;
  analysis->addRow(tr("Window length:"), _popupWindowLength);
  analysis->addRow(tr("Applied window (ms):"), m_nFFTAppliedWindowLength);
  analysis->addRow(tr("Frequency range (Hz):"),
                   c.field("m_nFFTfrequencyRange", "fft.frequency_range_hz"));
  analysis->addRow(tr("Average step size:"), c.field("m_nFFTAverageStepSize", "fft.average_step"));
  analysis->addRow(tr("LPC order:"), c.field("m_nLPCNumberofCoefficients", "fft.lpc_order"));
  analysis->addRow(c.checkBox("_drawLPC", "fft.draw_lpc", tr("Draw the LPC envelope")));

  auto* display = new QFormLayout;
  display->addRow(c.twoChoices("m_displayType", "fft.absolute_scale", tr("Scale"),
                               tr("Absolute (dB)"), tr("Relative")));
  display->addRow(tr("Absolute range (dB):"), c.field("m_nAbsoluteRange", "fft.absolute_range_db"));
  display->addRow(
      c.twoChoices("m_ColorGroup", "fft.colour_curves", tr("Curves"), tr("Colour"), tr("Black")));
  // The check box stands where the row's label would be. Nothing here links the two, so the grid
  // step can be edited and is stored even while the box is off.
  display->addRow(
      c.checkBox("_drawFrequencyGrid", "fft.draw_frequency_grid", tr("Frequency grid (Hz):")),
      c.field("m_nFrequencyGrid", "fft.frequency_grid_hz"));
  display->addRow(c.checkBox("_drawDBGrid", "fft.draw_db_grid", tr("Level grid (dB):")),
                  c.field("m_nDBGrid", "fft.db_grid_db"));

  auto* print = new QFormLayout;
  print->addRow(
      c.twoChoices("m_Inchcm", "fft.inches", tr("Print size in"), tr("Inches"), tr("Centimetres")));
  print->addRow(tr("Width:"), c.field("m_dWidth", "fft.print_width"));
  print->addRow(tr("Height:"), c.field("m_dHeight", "fft.print_height"));

  auto* columns = new QGridLayout;
  columns->addLayout(analysis, 0, 0);
  columns->addLayout(display, 0, 1);
  columns->addLayout(print, 1, 0);
  addContent(columns);

  // QComboBox emits activated only when the user picks an item, so filling the sheet from the
  // settings does not overwrite a stored applied window that differs from the item's.
  connect(_popupWindowLength, &QComboBox::activated, this, &optionFFTLPC::actionPtsSelector);
}

// Only the field's text changes. It can still be typed over afterwards, and the text present at
// store() is what counts.
void optionFFTLPC::actionPtsSelector(int item) {
  m_nFFTAppliedWindowLength->setText(
      QString::number(appliedWindowMSOfItem(item, m_dAnalysisSampleRate)));
}

void optionFFTLPC::putDefaults(AnalysisSettings& settings) const {
  putFFTLPCDefaults(settings, m_dAnalysisSampleRate);
}

// Refilling loses the selection, so this has to come before the settings are shown.
void optionFFTLPC::prepareControls() {
  SettingControls::fillWindowLengths(*_popupWindowLength, m_dAnalysisSampleRate);
}
