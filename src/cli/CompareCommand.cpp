/*
 * Opens an original and its copy, compares their samples and prints the measures as NAME=VALUE
 * lines.
 */
#include "AnalysedSignal.h"
#include "Commands.h"
#include "copysynthesis/CopyComparison.h"

#include <iomanip>
#include <ostream>

int runCompare(CommandArgs args, CommandStreams& io) {
  const std::vector<std::string> inputs = args.positionals();
  // Checked before a file is opened, so a wrong number of words costs no loading.
  if (inputs.size() != 2) throw UsageError("usage: veltrano-cli compare ORIGINAL.wav COPY.wav");
  const AnalysedSignal original(args, inputs[0], io);
  const AnalysedSignal copy(args, inputs[1], io);
  // The order matters: the original is the reference and comes first. Each signal brings its own
  // sample rate.
  const CopyComparison c =
      compareCopy(original.samples(), original.sampleRate(), copy.samples(), copy.sampleRate());
  std::ostream& out = io.out();
  // Both settings stay on the stream for the lines below. They shape floating-point values only:
  // with 5 of 2000 samples clipped, the last line reads 0.250, and a copy without samples gives
  // 0.000 instead of a division by zero.
  out << std::fixed << std::setprecision(3);
  out << "lag_ms=" << c.lagMs << '\n'
      << "frames=" << c.frames << '\n'
      << "voicing_agreement_percent=" << c.voicingAgreementPercent << '\n'
      << "gross_pitch_error_percent=" << c.grossPitchErrorPercent << '\n'
      << "fine_pitch_error_cents=" << c.finePitchErrorCents << '\n'
      << "spectral_distance_db=" << c.spectralDistanceDb << '\n'
      << "spectral_distance_3800_db=" << c.spectralDistance3800Db << '\n'
      << "mel_cepstral_distortion_db=" << c.melCepstralDistortionDb << '\n'
      << "energy_correlation=" << c.energyCorrelation << '\n'
      << "clipped_samples=" << c.clippedSamples << '\n'
      << "clipped_percent="
      << (c.copySamples ? 100.0 * static_cast<double>(c.clippedSamples) / c.copySamples : 0.0)
      << '\n';
  // A poor match is still a successful run.
  return 0;
}
