/*
 * Holds the analysis settings as plain values that can be copied and compared. Default
 * construction leaves the fields that depend on the sample rate at 0; forSampleRate fills them, so
 * start from it when a signal's rate is known.
 */
#pragma once

#include <cstdint>

// The document's settings of the FFT/LPC, spectrogram and pitch analyses. The start values
// depend on the sample rate they are computed for.
struct AnalysisSettings {
  std::int32_t m_nFFTWindowLengthSelector = 3;
  std::int32_t m_nFFTWindowLength = 256;
  std::int32_t m_nFFTAppliedWindowLength = 0;
  std::int32_t m_nFFTAverageStepSize = 10;
  // Cut down to whole thousands by forSampleRate: 22050 Hz gives 11000, not 11025.
  std::int32_t m_nFFTfrequencyRange = 0;
  // An even number when it comes from forSampleRate: 22050 Hz gives 26.
  std::int32_t m_nLPCNumberofCoefficients = 0;
  std::uint8_t m_bFFTAbsolute = 1;
  std::int32_t m_nFFTAbsoluteRange = 80;
  std::uint8_t m_bFFTInches = 1;
  double m_dFFTWidth = 6.0;
  double m_dFFTHeight = 4.0;
  std::uint8_t m_bFFTColor = 1;
  std::uint8_t m_bFFTDrawFrequencyGrid = 1;
  std::int32_t m_nFFTFrequencyGrid = 1000;
  std::uint8_t m_bFFTDrawDBGrid = 1;
  std::int32_t m_nFFTDBGrid = 20;
  std::uint8_t m_bFFTDrawLPC = 1;
  std::int32_t m_nFFTFrameInterval = 10;
  std::int32_t m_nSidebySide = 1;
  std::int32_t m_nOverlay = 0;
  // Starts equal to the FFT range but is a value of its own, so changing one leaves the other.
  std::int32_t m_nSpecfrequencyRange = 0;
  std::int32_t m_nSpecDynamicRange = 35;
  std::int32_t m_nSpecWindowLengthSelector = 2;
  std::int32_t m_nSpecWindowLength = 64;
  double m_dPreEmphasis = 0.98;
  std::int32_t m_nSpecLPCNumberofCoefficients = 0;
  // Tested against zero. At 0 the trace command refuses the recording, while the spectrogram
  // command still draws its picture.
  std::uint8_t m_bSpecDrawFormantTracking = 1;
  std::int32_t m_nSpecFrequencyGrid = 1000;
  std::int32_t m_nSpecTimeGrid = 100;
  std::uint8_t m_bSpecDrawFrequencyGrid = 1;
  std::uint8_t m_bSpecDrawTimeGrid = 1;
  double m_bSpecInches = 1.0; // a flag kept as a double
  double m_dSpecWidth = 6.0;
  double m_dSpecHeight = 4.0;
  double m_dPitchWindowLength = 35.0;
  double m_dPitchStepSize = 10.0;
  double m_dPitchTrackingThreshHold = 2.0;
  // This and the next two fields are whole numbers in spite of their prefix, so they cannot hold
  // fractions.
  std::int32_t m_dFreqDeviation = 100;
  std::int32_t m_dCalculationHigh = 500;
  std::int32_t m_dCalculationLow = 50;
  std::int32_t m_nPitchDisplayHigh = 300;
  std::int32_t m_nPitchDisplayLow = 0;
  std::uint8_t m_bPitchDrawFreqGrid = 0;
  std::int32_t m_nPitchFreqGrid = 50;
  std::uint8_t m_bPitchDrawTimeGrid = 0;
  std::int32_t m_nPitchTimeGrid = 0;

  // The start values for a signal of `sampleRate` Hz.
  static AnalysisSettings forSampleRate(double sampleRate);

  // Compares every field, doubles exactly, and takes in new fields without further code.
  bool operator==(const AnalysisSettings&) const = default;
};
