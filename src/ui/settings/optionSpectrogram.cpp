/*
 * The constructor binds its controls to the "spectrogram." settings, with the analysis on the
 * left, grids and print size on the right and a note below. Only the window-length pop-up and the
 * note are kept in members; the other controls are reached through their bindings. The inherited
 * sample rate decides the titles of the pop-up's items and is passed on for the defaults.
 */
#include "optionSpectrogram.h"

#include "document/SettingsConversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

optionSpectrogram::optionSpectrogram(QWidget* parent)
    : AnalysisSheet(tr("Spectrogram Settings"), parent) {
  SettingControls& c = controls();
  // Made empty here, since the item titles need a sample rate; prepareControls() adds them. No
  // action is connected to it, so choosing an item changes no other control of this sheet.
  _popupWindowLength = c.windowLengthPopUp("_popupWindowLength", "spectrogram.window_points",
                                           &AnalysisSettings::m_nSpecWindowLengthSelector);

  auto* analysis = new QFormLayout;
  analysis->addRow(tr("Window length:"), _popupWindowLength);
  analysis->addRow(tr("Dynamic range (dB):"),
                   c.field("m_nSpecDynamicRange", "spectrogram.dynamic_range_db"));
  analysis->addRow(tr("Frequency range (Hz):"),
                   c.field("m_nSpecfrequencyRange", "spectrogram.frequency_range_hz"));
  analysis->addRow(tr("Pre-emphasis:"), c.field("m_dPreEmphasis", "spectrogram.pre_emphasis"));
  // The box fills a row of its own. The LPC order below stays editable and is stored even when
  // tracking is off.
  analysis->addRow(
      c.checkBox("_drawFormantTracking", "spectrogram.formant_tracking", tr("Formant tracking")));
  analysis->addRow(tr("LPC order:"),
                   c.field("m_nSpecLPCNumberofCoefficients", "spectrogram.lpc_order"));

  auto* grids = new QFormLayout;
  grids->addRow(c.checkBox("_drawFrequencyGrid", "spectrogram.draw_frequency_grid",
                           tr("Frequency grid (Hz):")),
                c.field("m_nSpecFrequencyGrid", "spectrogram.frequency_grid_hz"));
  grids->addRow(c.checkBox("_drawTimeGrid", "spectrogram.draw_time_grid", tr("Time grid (ms):")),
                c.field("m_nSpecTimeGrid", "spectrogram.time_grid_ms"));
  // The first choice has tag 1, so "Inches" sets the flag and "Centimetres" clears it; swapping
  // the two texts would reverse what is stored.
  grids->addRow(c.twoChoices("m_Inchcm", "spectrogram.inches", tr("Print size in"), tr("Inches"),
                             tr("Centimetres")));
  grids->addRow(tr("Width:"), c.field("m_dSpecWidth", "spectrogram.print_width"));
  grids->addRow(tr("Height:"), c.field("m_dSpecHeight", "spectrogram.print_height"));

  _note = new QLabel(QStringLiteral("Note\n"
                                    "A value of 0 will make the time grid adjust automatically to "
                                    "the zoomed window.\n"
                                    "Grid is always displayed on the main screen but follows the "
                                    "selection for the print and pict."),
                     this);
  _note->setObjectName(QStringLiteral("_note"));

  auto* columns = new QGridLayout;
  columns->addLayout(analysis, 0, 0);
  columns->addLayout(grids, 0, 1);
  // The last four numbers are row 1, column 0, one row high and two columns wide, which puts the
  // note under both forms.
  columns->addWidget(_note, 1, 0, 1, 2);
  addContent(columns);
}

void optionSpectrogram::putDefaults(AnalysisSettings& settings) const {
  putSpectrogramDefaults(settings, m_dAnalysisSampleRate);
}

// The titles are made again for the current rate. This must precede showing the settings, because
// the refill discards the selected item.
void optionSpectrogram::prepareControls() {
  SettingControls::fillWindowLengths(*_popupWindowLength, m_dAnalysisSampleRate);
}
