/*
 * Opens the settings sheets and carries their results into the session's document. An opener fills
 * a new sheet from the document and gives showInWindow() a callback, which on OK reads the sheet's
 * edited copy and passes it to the matching commit function. The display, file and analysis
 * commits change the document through the session first and write the configuration afterwards,
 * since that file is made from the document. The noise option takes its own way, past the
 * document.
 */
#include "SettingsCommands.h"

#include "optionFFTLPC.h"
#include "optionFile.h"
#include "optionPitch.h"
#include "optionSpectrogram.h"
#include "optionsParameters.h"
#include "table/ApplySettings.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/Workstation.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("SettingsCommands", text);
}

// The callback shares ownership of the session, so the session lasts as long as the sheet may
// still confirm. The sheet itself is held by plain pointer: the callback runs as the sheet ends
// with OK, before it deletes itself.
template <class Sheet> Sheet* openAnalysisSheet(QWidget* window, DocumentSession& session) {
  auto* sheet = new Sheet;
  const MyDocument& document = session.document();
  // The rate is the current signal's, even when the model was recorded at another.
  sheet->setup(document.m_analysis, document.getChannel(kCurrentChannel).m_dSampleRate);
  sheet->showInWindow(window, [sheet, shared = session.shared_from_this()] {
    commitAnalysisSettings(*shared, sheet->save());
  });
  return sheet;
}

} // namespace

optionsParameters* openParameterDisplaySettings(QWidget* window, DocumentSession& session) {
  auto* sheet = new optionsParameters(session.shared_from_this());
  sheet->setup(DisplaySettings::of(session.document()));
  sheet->showInWindow(window, [sheet, shared = session.shared_from_this()] {
    commitDisplaySettings(*shared, sheet->save());
  });
  return sheet;
}

optionFile* openFileSettings(QWidget* window, DocumentSession& session) {
  auto* sheet = new optionFile;
  sheet->setup(FileSettings::of(session.document()),
               session.workstation().carry.sameNoiseInEveryRun());
  sheet->showInWindow(window, [sheet, shared = session.shared_from_this()] {
    // Committed apart from the file settings, so the option is kept even when the edit of the
    // document reports false.
    commitSameNoise(*shared, sheet->sameNoise());
    commitFileSettings(*shared, sheet->save());
  });
  return sheet;
}

optionFFTLPC* openFFTLPCSettings(QWidget* window, DocumentSession& session) {
  return openAnalysisSheet<optionFFTLPC>(window, session);
}

optionSpectrogram* openSpectrogramSettings(QWidget* window, DocumentSession& session) {
  return openAnalysisSheet<optionSpectrogram>(window, session);
}

optionPitch* openPitchSettings(QWidget* window, DocumentSession& session) {
  return openAnalysisSheet<optionPitch>(window, session);
}

void commitDisplaySettings(DocumentSession& session, const DisplaySettings& settings) {
  // The player keeps the samples it was given: the old signal would play on.
  session.stopPlaying(kCurrentChannel);
  // On false the commit ends here: no signal goes out and the configuration file is not written,
  // though the play has already been stopped.
  if (!session.edit([&](MyDocument& document) { return applyDisplaySettings(document, settings); }))
    return;
  // The analysis ranges and orders follow the synthesis rate.
  emit session.analysisSettingsChanged();
  writeApplicationConfiguration(session);
}

void commitFileSettings(DocumentSession& session, const FileSettings& settings) {
  if (!session.edit([&](MyDocument& document) { return applyFileSettings(document, settings); }))
    return;
  writeApplicationConfiguration(session);
}

void commitSameNoise(DocumentSession& session, bool sameNoise) {
  session.workstation().carry.setSameNoiseInEveryRun(sameNoise);
  storeSameNoiseInEverySynthesis(sameNoise);
}

void commitAnalysisSettings(DocumentSession& session, const AnalysisSettings& settings) {
  session.setAnalysisSettings(settings);
  writeApplicationConfiguration(session);
}

// The commits ignore the result: when writing fails, the document keeps the settings just applied
// and the user sees the reason.
bool writeApplicationConfiguration(DocumentSession& session) {
  std::string reason;
  if (session.saveConfiguration(&reason)) return true;
  session.alert(tr("Settings Not Saved"),
                tr("The settings could not be saved for the documents made from now on: %1")
                    .arg(QString::fromStdString(reason)),
                QStringLiteral("OK"));
  return false;
}
