/*
 * Works out the start values that depend on the sample rate; the other fields keep their defaults.
 */
#include "AnalysisSettings.h"

AnalysisSettings AnalysisSettings::forSampleRate(double sampleRate) {
  AnalysisSettings s;
  // The rate must be above zero. At 11025 Hz this gives 23, the range below 5000, and the order
  // 15, made even as 14.
  s.m_nFFTAppliedWindowLength = static_cast<std::int32_t>(256000.0 / sampleRate);
  s.m_nFFTfrequencyRange = static_cast<std::int32_t>(sampleRate * 0.5) / 1000 * 1000;
  const std::int32_t order = static_cast<std::int32_t>(sampleRate / 1000.0) + 4;
  s.m_nLPCNumberofCoefficients = order - order % 2;
  s.m_nSpecfrequencyRange = s.m_nFFTfrequencyRange;
  s.m_nSpecLPCNumberofCoefficients = s.m_nLPCNumberofCoefficients;
  return s;
}
