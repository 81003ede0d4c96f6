/*
 * Carries what a settings sheet, a configuration image or the command line asks for into channel 0
 * and the document, and from there into the frame table. Channel 0's parameter definitions are the
 * middle station: the display and configuration paths change them first, then saveParameters
 * copies them into the table's rows and has AdjustSampleRate derive the synthesis rate. A new time
 * grid takes another route, through the document's m_dNewSampleRate, m_dNewLengthMS and
 * m_nNewUpdateIntervalMS, which are filled in before a TimeGridRebuild runs.
 */
#include "ApplySettings.h"

#include "TimeGridRebuild.h"
#include "document/ChannelSignal.h"
#include "document/ConfigurationImage.h"
#include "document/SettingsConversions.h"
#include "document/VeltranoError.h"

namespace {

// Each grouped parameter's row colour from its group's colour (the document's entries 1 ... 8).
void colourRowsByGroup(MyDocument& document) {
  // A parameter without a group is passed over and keeps the colour it had.
  ParameterSet& definitions = document.getChannel(kCurrentChannel).m_Parameters;
  for (int p = 0; p < kParameterCount; ++p)
    if (const std::optional<int> group = parameterGroupColour(p))
      definitions[p].nsSetColor = document.m_bgColor[*group];
}

} // namespace

TableUpdate applyDisplaySettings(MyDocument& document, const DisplaySettings& settings) {
  Channels& current = document.getChannel(kCurrentChannel);
  for (int p = 0; p < kParameterCount; ++p)
    current.m_Parameters[p].bSelected = settings.shown[p] != 0 ? 1 : 0;
  // The sheet counts its groups from 0 and the document from 1, so the sheet's group 0 lands in
  // entry 1, and entry 0 is not touched here.
  for (int g = 0; g < DisplaySettings::kGroups; ++g)
    document.m_bgColor[g + 1] = settings.groupColours[g];
  // This reads the group colours back from m_bgColor, so they must be stored first, and it must
  // come before saveParameters, which copies nsSetColor into the cells. In another order the rows
  // would show the previous colours.
  colourRowsByGroup(document);
  current.m_bCascade_Parallel = settings.cascadeParallel != 0 ? 1 : 0;
  return saveParameters(document);
}

void applyParameterRanges(MyDocument& document, const ParameterRanges& ranges) {
  ParameterSet& definitions = document.getChannel(kCurrentChannel).m_Parameters;
  for (int p = 0; p < kParameterCount; ++p) {
    definitions[p].nMinValue = ranges.rows[p].minimum;
    definitions[p].nMaxValue = ranges.rows[p].maximum;
    definitions[p].nDefaultValue = ranges.rows[p].defaultValue;
  }
}

TableUpdate saveParameters(MyDocument& document) {
  const ParameterSet& definitions = document.getChannel(kCurrentChannel).m_Parameters;
  document._dataTableDictionary.changeRows([&](CellRows& rows) {
    for (int p = 0; p < kParameterCount; ++p) {
      const ParameterDefinition& d = definitions[p];
      rows[p]._nDefaultValue = d.nDefaultValue;
      rows[p]._nMinValue = d.nMinValue;
      rows[p]._nMaxValue = d.nMaxValue;
      rows[p]._bSelected = d.bSelected;
      rows[p]._nsbgColor = d.nsSetColor;
    }
  });
  // The rate follows from which parameters are shown, so it is worked out again whenever those
  // flags have been copied to the table.
  AdjustSampleRate(document);
  document.updateChangeCount(MyDocument::Change::Done);
  return {.view = TableUpdate::View::Columns, .synthesizeNow = true};
}

void AdjustSampleRate(MyDocument& document) {
  Channels& current = document.getChannel(kCurrentChannel);
  current.m_dSampleRate = synthesisSampleRate(current);
  // The flag is taken from the rate just stored, so the two agree after this call. The analysis
  // ranges below are fitted to the same rate.
  current.m_bIncraseSampleRate = current.m_dSampleRate == kHighSynthesisRate ? 1 : 0;
  adjustAnalysisRanges(document.m_analysis, current.m_dSampleRate);
}

// Without model data the answer is false, whatever length the model channel holds. The lengths are
// compared exactly, so any difference counts.
bool modelLengthDiffers(const MyDocument& document) {
  const Channels& model = document.getChannel(kModelChannel);
  return model.m_hData && model.m_dLengthMS != document.getChannel(kCurrentChannel).m_dLengthMS;
}

// Only the length comes from the model; rate and interval are requested as channel 0 has them now,
// so the rebuild changes how many frames there are and not their spacing.
TableUpdate layOutOverTheModel(MyDocument& document) {
  const Channels& current = document.getChannel(kCurrentChannel);
  document.m_dNewSampleRate = current.m_dSampleRate;
  document.m_dNewLengthMS = document.getChannel(kModelChannel).m_dLengthMS;
  document.m_nNewUpdateIntervalMS = current.m_nUpdateIntervalMS;
  return TimeGridRebuild(document).layOutCopyingTheLastFrame();
}

TableUpdate applyFileSettings(MyDocument& document, const FileSettings& settings) {
  // Checked before the first write, because the switches below go straight into channel 0 and
  // would stay changed if the refusal came later.
  if (const std::string problem = settings.problem(); !problem.empty())
    throw VeltranoError(std::string(kFileSettingsError), problem);
  Channels& current = document.getChannel(kCurrentChannel);
  current.m_bDoInterpolate = settings.interpolate != 0 ? 1 : 0;
  current.m_bDoAnchor = settings.anchor != 0 ? 1 : 0;
  document.m_dNewSampleRate = settings.sampleRate;
  document.m_dNewLengthMS = settings.lengthMS;
  document.m_nNewUpdateIntervalMS = settings.intervalMS;
  return TimeGridRebuild(document).saveoptionsFile();
}

void applyAnalysisSettings(MyDocument& document, const AnalysisSettings& settings) {
  document.m_analysis = settings;
}

std::optional<TableUpdate> loadConfiguration(MyDocument& document,
                                             std::span<const std::uint8_t> image) {
  if (!hasProgramVersion(image)) return std::nullopt;
  Channels& current = document.getChannel(kCurrentChannel);
  // Applying the image overwrites these three fields, so the values that describe the present
  // table are kept aside and put back below.
  const double lengthMS = current.m_dLengthMS;
  const std::int32_t intervalMS = current.m_nUpdateIntervalMS;
  const std::int32_t frames = current.m_nColumnNum;
  applyConfigurationImage(document, image);
  // The loaded timing has to move to the request fields before the old timing is restored over it,
  // or it would be lost.
  document.m_dNewLengthMS = current.m_dLengthMS;
  document.m_nNewUpdateIntervalMS = current.m_nUpdateIntervalMS;
  // Until the rebuild the table is on its old grid, and so is the undo step it begins with.
  current.m_dLengthMS = lengthMS;
  current.m_nUpdateIntervalMS = intervalMS;
  current.m_nColumnNum = frames;
  colourRowsByGroup(document);
  saveParameters(document);
  // Read only now, because saveParameters has just derived the rate again from the loaded shown
  // flags. Its own TableUpdate is dropped in favour of the one the rebuild returns.
  document.m_dNewSampleRate = current.m_dSampleRate;
  return TimeGridRebuild(document).saveoptionsFile();
}

void applyNamedSettings(MyDocument& document, const std::vector<SettingChange>& changes) {
  // The changes are stored in a working copy, in list order, while this untouched copy shows
  // afterwards whether a file setting differs. Without a difference the table is not rebuilt.
  const FileSettings file = FileSettings::of(document);
  EditedSettings edited{document.m_analysis, file};
  for (const SettingChange& change : changes)
    change.setting->store(edited, change.value);
  // A refused grid leaves the document as it was.
  if (edited.file != file) applyFileSettings(document, edited.file);
  applyAnalysisSettings(document, edited.analysis);
}
