/*
 * Draws the spectrogram of a recording, or with --synth of its synthesis, as a PNG and on request
 * as SVG and PDF. The output names are checked first, then the signal is opened and analysed once,
 * and that one result is drawn for every picture.
 */
#include "AnalysedSignal.h"
#include "Commands.h"
#include "DocumentSupport.h"
#include "PngImage.h"
#include "dsp/Spectrogram.h"
#include "plot/ImageCanvas.h"
#include "plot/SpectrogramImage.h"

#include <ostream>

int runSpectrogram(CommandArgs args, CommandStreams& io) {
  const bool synthesized = args.takeFlag("--synth");
  const SpectrogramSize size = spectrogramSizeOption(args);
  std::string svgName = args.takeValue("--svg", "");
  std::string pdfName = args.takeValue("--pdf", "");
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() != 2)
    throw UsageError("usage: veltrano-cli spectrogram IN OUT.png [--svg OUT.svg] [--pdf OUT.pdf] "
                     "[--columns W] [--rows H] [--synth]");
  requirePngOutput(inputs[0], inputs[1]);
  const VectorPictures pictures =
      vectorPicturesNamed(std::move(svgName), std::move(pdfName), inputs[0]);
  const AnalysedSignal signal(args, inputs[0], io,
                              synthesized ? AnalysedSignal::Source::Synthesis
                                          : AnalysedSignal::Source::Model);
  const AnalysisSettings settings = signal.settings();
  const Spectrogram s = spectrogramOf(signal, settings, size);
  // Takes the base Canvas, so the same drawing serves the pixel image and the vector pictures.
  const auto draw = [&](Canvas& canvas) {
    drawSpectrogramImage(canvas, s, settings.m_nSpecDynamicRange, settings.m_nSpecfrequencyRange,
                         settings.m_bSpecDrawFormantTracking != 0);
  };
  ImageCanvas image(size.columns, size.rows);
  draw(image);
  writePng(inputs[1], image);
  writeVectorPictures(pictures, size.columns, size.rows, draw);
  // Pictures not asked for have empty names and get no line; the line for `-` goes to the run log.
  for (const std::string& name : {inputs[1], pictures.svg, pictures.pdf})
    if (!name.empty())
      summaryStream(name, io) << name << ' ' << size.columns << 'x' << size.rows << '\n';
  return 0;
}
