// Fuzz target: the analysis settings of a configuration image, as a configuration file or the
// load command brings them, run through the pitch track and the spectrogram with formant tracks
// of a short vowel, as the pitch and formants commands run them.
#include "FuzzSupport.h"
#include "TestSignals.h"
#include "document/ConfigurationImage.h"
#include "document/MyDocument.h"
#include "dsp/PitchTrack.h"
#include "dsp/Spectrogram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr double kRate = 11025.0;
// Where the analysis settings start in the image; the fuzzer's bytes replace them.
constexpr std::size_t kAnalysisAt = 27620;
constexpr SpectrogramSize kSize{32, 24};
// The work (spectrogramWork) of one run's spectrogram: a high order gets fewer columns, so that
// every order up to the highest is reached and a run stays a few milliseconds.
constexpr double kWorkPerRun = 5e6;

// As many columns of kSize as the work allows, at least one.
SpectrogramSize sizeWithin(const AnalysisSettings& settings) {
  const double perColumn = spectrogramWork(kRate, settings, {1, kSize.rows});
  const double columns = perColumn > 0 ? kWorkPerRun / perColumn : kSize.columns;
  return {static_cast<int>(std::clamp(columns, 1.0, double(kSize.columns))), kSize.rows};
}

const std::vector<float>& vowelSamples() {
  static const std::vector<float> x =
      vowel(4000, 90, kRate, {{700.0, 80.0}, {1200.0, 90.0}, {2600.0, 120.0}});
  return x;
}

// Every frame is unvoiced (0) or a pitch inside the calculation range.
void checkPitch(const PitchTrack& track, const AnalysisSettings& settings) {
  check(track.m_hdPitchFile.size() == static_cast<std::size_t>(track.m_nFrameCount));
  for (const double f0 : track.m_hdPitchFile)
    check(f0 == 0.0 || (f0 >= settings.m_dCalculationLow && f0 <= settings.m_dCalculationHigh));
}

// Formants are packed from entry 0, rising, and the sixth entry is 0.
void checkFormants(const Spectrogram& s, SpectrogramSize size) {
  check(s.m_phsnFormants.size() == static_cast<std::size_t>(size.columns));
  for (const FormantFrame& frame : s.m_phsnFormants) {
    check(frame[5] == 0);
    for (int i = 1; i < 5; ++i)
      check(frame[i] == -1 || (frame[i - 1] != -1 && frame[i] >= frame[i - 1]));
    check(frame[0] == -1 || frame[0] >= 0);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> builtIn = buildConfigurationImage(MyDocument());
  std::vector<std::uint8_t> image = builtIn;
  std::copy_n(data, std::min(size, image.size() - kAnalysisAt), image.begin() + kAnalysisAt);
  MyDocument doc;
  allowingRefusals(size, [&] {
    applyConfigurationImage(doc, image);
    AnalysisSettings settings = doc.m_analysis;
    checkPitch(computePitchTrack(vowelSamples(), kRate, settings, 1), settings);
    settings.m_bSpecDrawFormantTracking = 1;
    const SpectrogramSize size = sizeWithin(settings);
    checkFormants(computeSpectrogram(vowelSamples(), kRate, settings, size, 1), size);
  });
  return 0;
}
