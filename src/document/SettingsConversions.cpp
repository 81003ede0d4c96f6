/*
 * Turns choices made in settings controls into the numbers an AnalysisSettings holds, and fills
 * groups of those settings with defaults. Window lengths go through an item number, and titles and
 * durations are worked out from windowLengthOfItem as well. Results that depend on the sample rate
 * are truncated to whole numbers, and a put function overwrites its own group of settings only.
 */
#include "SettingsConversions.h"

#include "StkText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kShortestWindowPower = 5;
constexpr std::int32_t kLongestSpectrogramLpcOrder = 400;
constexpr std::int32_t kLongestFFTLPCDefaultOrder = 400;

// The frequency range of both sheets' Default buttons: (trunc(fs) div 2000) * 1000.
std::int32_t defaultFrequencyRange(double fs) {
  return truncateToInt32(fs) / 2000 * 1000;
}

} // namespace

std::int32_t windowLengthOfItem(int item) {
  // Clamping the item to 0 to 8 keeps the shift between 5 and 13, so the length is between 32 and
  // 8192 points.
  return std::int32_t{1} << (std::clamp(item, 0, kWindowLengthItems - 1) + kShortestWindowPower);
}

int windowItemOf(std::int32_t selector) {
  return std::clamp(selector, 0, kWindowLengthItems - 1);
}

int windowItemOfLength(std::int64_t points) {
  // Only an exact length matches: 256 gives item 3, while 300 gives -1 and not the nearest item.
  for (int item = 0; item < kWindowLengthItems; ++item)
    if (windowLengthOfItem(item) == points) return item;
  return -1;
}

std::string windowLengthItemTitle(int item, double fs) {
  const std::int32_t points = windowLengthOfItem(item);
  char title[64];
  std::snprintf(title, sizeof title, " %d Hz (%d pts)", truncateToInt32(fs / points), points);
  return title;
}

std::int32_t appliedWindowMSOfItem(int item, double fs) {
  return truncateToInt32(windowLengthOfItem(item) * 1000.0 / fs);
}

std::int32_t spectrogramLpcOrderToStore(std::int32_t typed) {
  // The remainder has the sign of the typed number, so 13 becomes 12 and -3 becomes -2.
  return std::min(typed - typed % 2, kLongestSpectrogramLpcOrder);
}

double singlePrecision(double typed) {
  // Rounding to float changes most decimal fractions slightly: 0.98 comes back as about
  // 0.980000019.
  return static_cast<double>(static_cast<float>(typed));
}

void putFFTLPCDefaults(AnalysisSettings& s, double fs) {
  s.m_nFFTWindowLengthSelector = 3;
  s.m_nFFTWindowLength = windowLengthOfItem(3);
  // Duration of the 256-point window, equal to appliedWindowMSOfItem(3, fs): 23 ms at 11025 Hz.
  s.m_nFFTAppliedWindowLength = truncateToInt32(256000.0 / fs);
  s.m_nFFTfrequencyRange = defaultFrequencyRange(fs);
  s.m_nFFTAverageStepSize = 10;
  // Halving and doubling as integers makes the order even: at 11025 Hz, 15.025 becomes 15, then 7,
  // then 14.
  s.m_nLPCNumberofCoefficients =
      std::min(2 * (truncateToInt32(fs / 1000.0 + 4.0) / 2), kLongestFFTLPCDefaultOrder);
  s.m_bFFTDrawLPC = 1;
  s.m_bFFTAbsolute = 1;
  s.m_nFFTAbsoluteRange = 80;
  s.m_bFFTInches = 1;
  s.m_dFFTWidth = 6.0;
  s.m_dFFTHeight = 4.0;
  s.m_bFFTColor = 1;
  s.m_bFFTDrawFrequencyGrid = 1;
  s.m_nFFTFrequencyGrid = 1000;
  s.m_bFFTDrawDBGrid = 1;
  s.m_nFFTDBGrid = 20;
}

void putSpectrogramDefaults(AnalysisSettings& s, double fs) {
  s.m_nSpecWindowLengthSelector = 2;
  s.m_nSpecWindowLength = windowLengthOfItem(2);
  s.m_nSpecDynamicRange = 50;
  s.m_nSpecfrequencyRange = defaultFrequencyRange(fs);
  s.m_dPreEmphasis = singlePrecision(0.98);
  s.m_bSpecDrawFormantTracking = 1;
  s.m_nSpecLPCNumberofCoefficients = 2 * ((truncateToInt32(fs / 1000.0) + 4) / 2);
  s.m_bSpecDrawFrequencyGrid = 1;
  s.m_nSpecFrequencyGrid = 1000;
  s.m_bSpecDrawTimeGrid = 1;
  s.m_nSpecTimeGrid = 500;
  s.m_bSpecInches = 1.0;
  s.m_dSpecWidth = 6.0;
  s.m_dSpecHeight = 4.0;
}

void putPitchDefaults(AnalysisSettings& s) {
  s.m_dPitchWindowLength = 35.0;
  s.m_dPitchStepSize = 10.0;
  s.m_dFreqDeviation = 100;
  s.m_dPitchTrackingThreshHold = 1.0;
  s.m_dCalculationLow = 50;
  s.m_dCalculationHigh = 500;
  s.m_nPitchDisplayLow = 50;
  s.m_nPitchDisplayHigh = 500;
  s.m_bPitchDrawFreqGrid = 1;
  s.m_nPitchFreqGrid = 50;
  s.m_bPitchDrawTimeGrid = 1;
  s.m_nPitchTimeGrid = 1000;
}

void adjustAnalysisRanges(AnalysisSettings& s, double fs) {
  const std::int32_t half = truncateToInt32(fs * 0.5);
  s.m_nFFTfrequencyRange = half / 1000 * 1000;
  s.m_nSpecfrequencyRange = s.m_nFFTfrequencyRange;
  // At 16000 Hz this is 16 + 4 = 20, already even; at 11025 Hz it is 15, which the next line
  // lowers to 14.
  const std::int32_t order = truncateToInt32(2.0 * (fs * 0.5 / 1000.0)) + 4;
  s.m_nLPCNumberofCoefficients = order - order % 2;
  s.m_nSpecLPCNumberofCoefficients = s.m_nLPCNumberofCoefficients;
}
