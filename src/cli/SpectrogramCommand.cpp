#include "AnalysedSignal.h"
#include "Commands.h"
#include "PngImage.h"
#include "dsp/Spectrogram.h"
#include "plot/ImageCanvas.h"
#include "plot/SpectrogramImage.h"

#include <ostream>

int runSpectrogram(CommandArgs args, CommandStreams& io) {
  const bool synthesized = args.takeFlag("--synth");
  const SpectrogramSize size = spectrogramSizeOption(args);
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() != 2)
    throw UsageError(
        "usage: veltrano-cli spectrogram IN OUT.png [--columns W] [--rows H] [--synth]");
  requirePngOutput(inputs[0], inputs[1]);
  const AnalysedSignal signal(args, inputs[0], io,
                              synthesized ? AnalysedSignal::Source::Synthesis
                                          : AnalysedSignal::Source::Model);
  const AnalysisSettings settings = signal.settings();
  const Spectrogram s = spectrogramOf(signal, settings, size);
  ImageCanvas image(size.columns, size.rows);
  drawSpectrogramImage(image, s, settings.m_nSpecDynamicRange, settings.m_nSpecfrequencyRange,
                       settings.m_bSpecDrawFormantTracking != 0);
  writePng(inputs[1], image);
  io.out() << inputs[1] << ' ' << size.columns << 'x' << size.rows << '\n';
  return 0;
}
