#pragma once

#include "TableUpdate.h"
#include "document/EditedSettings.h"
#include "document/MyDocument.h"
#include "document/NamedSettings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Applying what a settings sheet edited, one function per sheet, each taking the edited copy.
// They change the document only; writing the configuration file is the caller's, once it has
// applied them.

// The display settings' OK: the shown flags, the row colours of every grouped parameter (f0 has
// none), the group colours and the synthesizer configuration into channel 0 and the document,
// then saveParameters.
TableUpdate applyDisplaySettings(MyDocument& document, const DisplaySettings& settings);

// The range editor's OK: channel 0's minima, maxima and defaults. The table's cells take them at
// the next saveParameters; frames inserted later take them at once.
void applyParameterRanges(MyDocument& document, const ParameterRanges& ranges);

// Every cell of the table, the header's included, takes its definition's limits, default, shown
// flag and row colour, and shows its value; values and anchors stay (nothing is clamped). Then
// AdjustSampleRate, and the document is changed. The windows lay the rows out again and the
// current signal is made at once, even when nothing changed.
TableUpdate saveParameters(MyDocument& document);

// The synthesis rate that the shown parameters ask for (22050 Hz when any sixth-to-eighth
// formant parameter is shown, else 11025 Hz) into channel 0, both analysis frequency ranges and
// LPC orders for it, and channel 0 marked for synthesis.
void AdjustSampleRate(MyDocument& document);

// The file settings' OK: the two switches, then the table rebuilt on the new time grid
// (saveoptionsFile), one undo step. Throws
// VeltranoError(kFileSettingsError, FileSettings::problem()) for a grid the table cannot take,
// leaving the document as it was.
inline constexpr std::string_view kFileSettingsError = "File Settings";
TableUpdate applyFileSettings(MyDocument& document, const FileSettings& settings);

// Whether the document's model lasts longer or shorter than its table.
bool modelLengthDiffers(const MyDocument& document);
// Lays the table out over the model's length on the same interval, as one undo step: the frames
// that stay keep their cells, new frames at the end copy the last frame. Throws VeltranoError for a
// grid the table cannot take.
TableUpdate layOutOverTheModel(MyDocument& document);

// An analysis sheet's OK.
void applyAnalysisSettings(MyDocument& document, const AnalysisSettings& settings);

// The load-configuration command on an image read from a file. Nothing happens, and nothing is
// returned, when the image is shorter than the layout or of another version. Otherwise the image
// is applied (a recording keeps its own length), the rows take the loaded group colours as the
// display settings would give them, saveParameters runs and the table is rebuilt on the loaded
// time grid. Throws VeltranoError, with the document as it was, for a timing the table cannot
// take.
std::optional<TableUpdate> loadConfiguration(MyDocument& document,
                                             std::span<const std::uint8_t> image);

// Settings given by name (the command line's --set), stored with the sheets' conversions: the
// analysis settings at once, the file settings, when any changed, through applyFileSettings.
struct SettingChange {
  const NamedSetting* setting;
  double value;
};
void applyNamedSettings(MyDocument& document, const std::vector<SettingChange>& changes);
