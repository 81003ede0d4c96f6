/*
 * Copies settings out of a document into plain values for the sheets, and checks a time grid
 * before a table is laid out on it. Switches are reduced to 0 or 1 on the way, so that the
 * defaulted comparisons see two equal settings as equal. The check uses the typed numbers alone
 * and needs no document.
 */
#include "EditedSettings.h"

#include "DocumentLimits.h"
#include "MyDocument.h"
#include "StkText.h"

DisplaySettings DisplaySettings::of(const MyDocument& document) {
  const Channels& current = document.getChannel(kCurrentChannel);
  DisplaySettings s;
  for (int p = 0; p < kParameterCount; ++p)
    s.shown[p] = current.m_Parameters[p].bSelected != 0 ? 1 : 0;
  // The document's colours are read from index 1 on, so groupColours[0] is group 1.
  for (int g = 0; g < kGroups; ++g)
    s.groupColours[g] = document.m_bgColor[g + 1];
  s.cascadeParallel = current.m_bCascade_Parallel != 0 ? 1 : 0;
  return s;
}

DisplaySettings DisplaySettings::defaults() {
  DisplaySettings s;
  for (int p = 0; p < kParameterCount; ++p)
    s.shown[p] = builtInParameters()[p].bSelected;
  s.groupColours.fill(RGBAColor::white());
  s.cascadeParallel = 1;
  return s;
}

namespace {

// Takes texts and numbers from separate sets matched by index, so that factory limits can be
// listed under the names now in use.
ParameterRanges rangesFrom(const ParameterSet& names, const ParameterSet& values) {
  ParameterRanges ranges;
  for (int p = 0; p < kParameterCount; ++p)
    ranges.rows[p] = {names[p].strName, names[p].strDefinition, values[p].nMinValue,
                      values[p].nMaxValue, values[p].nDefaultValue};
  return ranges;
}

} // namespace

ParameterRanges ParameterRanges::of(const MyDocument& document) {
  const ParameterSet& current = document.getChannel(kCurrentChannel).m_Parameters;
  return rangesFrom(current, current);
}

ParameterRanges ParameterRanges::factory(const MyDocument& document) {
  return rangesFrom(document.getChannel(kCurrentChannel).m_Parameters,
                    document.getChannel(kFactoryChannel).m_Parameters);
}

FileSettings FileSettings::of(const MyDocument& document) {
  const Channels& current = document.getChannel(kCurrentChannel);
  FileSettings s;
  // Any rate other than exactly 11025 becomes 22050: 16000 gives 22050.
  s.sampleRate = current.m_dSampleRate == 11025.0 ? 11025.0 : 22050.0;
  s.lengthMS = truncateToInt32(current.m_dLengthMS);
  s.intervalMS = current.updateIntervalMS();
  s.interpolate = current.m_bDoInterpolate != 0 ? 1 : 0;
  s.anchor = current.m_bDoAnchor != 0 ? 1 : 0;
  return s;
}

std::string FileSettings::problem() const {
  // Judges the grid by the interval the rebuild will use, which also keeps the division below from
  // dividing by zero.
  const std::int64_t interval = intervalMS < 1 ? 10 : intervalMS;
  if (interval > kMaxFrameIntervalMS)
    return "The update interval of " + std::to_string(interval) + " ms is longer than the " +
           std::to_string(kMaxFrameIntervalMS) + " ms a frame may last: give an interval of at " +
           "most " + std::to_string(kMaxFrameIntervalMS) + " ms.";
  const std::int64_t frames = lengthMS > 0 ? lengthMS / interval : 0;
  // The limit itself passes. 3000000 ms at 10 ms gives 300000 frames, more than 262144, and is
  // refused; at 12 ms it gives 250000 and passes.
  if (frames > kMaxFrames)
    return "A length of " + std::to_string(lengthMS) + " ms at " + std::to_string(interval) +
           " ms gives " + std::to_string(frames) + " frames, more than the " +
           std::to_string(kMaxFrames) +
           " a table may hold: give a shorter length or a longer interval.";
  return {};
}
