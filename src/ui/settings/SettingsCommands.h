#pragma once

#include "document/EditedSettings.h"

class DocumentSession;
class QWidget;
class optionFFTLPC;
class optionFile;
class optionPitch;
class optionSpectrogram;
class optionsParameters;

// The main table's settings commands on the document of `session`: each opens its sheet
// window-modally over `window`, filled from the document, and returns it at once. OK applies the
// sheet's edited copy through the core, the document's windows follow through the session's
// signals, and the application's configuration is written from the document.
optionsParameters* openParameterDisplaySettings(QWidget* window, DocumentSession& session);
optionFile* openFileSettings(QWidget* window, DocumentSession& session);
optionFFTLPC* openFFTLPCSettings(QWidget* window, DocumentSession& session);
optionSpectrogram* openSpectrogramSettings(QWidget* window, DocumentSession& session);
optionPitch* openPitchSettings(QWidget* window, DocumentSession& session);

// What each OK does. The display settings stop a play of the current signal first, since it is
// made again at once.
void commitDisplaySettings(DocumentSession& session, const DisplaySettings& settings);
void commitFileSettings(DocumentSession& session, const FileSettings& settings);
void commitAnalysisSettings(DocumentSession& session, const AnalysisSettings& settings);
// "Same noise in every synthesis" (the file settings' check box): the application's option, for
// every document's next synthesis, kept in the application's own settings.
void commitSameNoise(DocumentSession& session, bool sameNoise);

// Writes the application's configuration file from the document; a failure is shown in an alert
// that names the file. True when it was written.
bool writeApplicationConfiguration(DocumentSession& session);
