/*
 * Computes a spectrogram of the input with formant tracking switched on and prints one CSV row per
 * column: index, time and five formant values. The size options must be taken before
 * positionals(), which refuses leftover options.
 */
#include "AnalysedSignal.h"
#include "Commands.h"
#include "CsvRows.h"
#include "dsp/Spectrogram.h"

int runFormants(CommandArgs args, CommandStreams& io) {
  const SpectrogramSize size = spectrogramSizeOption(args);
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() != 1)
    throw UsageError("usage: veltrano-cli formants IN [--columns W] [--rows H]");
  const AnalysedSignal signal(args, inputs[0], io);
  AnalysisSettings settings = signal.settings();
  settings.m_bSpecDrawFormantTracking = 1; // the formant frames are what was asked for
  const Spectrogram s = spectrogramOf(signal, settings, size);
  // Column c's frame starts at sample c * L / W.
  const double msPerColumn =
      static_cast<double>(signal.samples().size()) / size.columns / signal.sampleRate() * 1000.0;
  CsvRows rows("column,time_ms,f1,f2,f3,f4,f5");
  for (int c = 0; c < static_cast<int>(s.m_phsnFormants.size()); ++c) {
    // The explicit type picks an overload: a plain int would be ambiguous between double and
    // std::int64_t.
    rows.add(std::int64_t{c});
    // For 22050 samples at 22050 Hz and 100 columns, msPerColumn is 10, so column 3 reads 30.
    rows.add(c * msPerColumn);
    for (int i = 0; i < 5; ++i)
      rows.add(std::int64_t{s.m_phsnFormants[c][i]});
    rows.endRow();
  }
  rows.writeTo(io.out());
  return 0;
}
