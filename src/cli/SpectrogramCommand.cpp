#include "AnalysedSignal.h"
#include "Commands.h"
#include "DocumentSupport.h"
#include "dsp/Spectrogram.h"
#include "plot/ImageCanvas.h"
#include "plot/SpectrogramImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <ostream>

namespace {

// The canvas's pixels as PNG bytes; Qt serves only as the PNG encoder here.
QByteArray pngOf(const ImageCanvas& image) {
  const QImage view(reinterpret_cast<const uchar*>(image.pixels().data()), image.width(),
                    image.height(), image.width() * 4, QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!view.save(&buffer, "PNG")) throw InputError("the image could not be encoded as PNG");
  return bytes;
}

} // namespace

int runSpectrogram(CommandArgs args, CommandStreams& io) {
  const bool synthesized = args.takeFlag("--synth");
  const SpectrogramSize size = spectrogramSizeOption(args);
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() != 2)
    throw UsageError(
        "usage: veltrano-cli spectrogram IN OUT.png [--columns W] [--rows H] [--synth]");
  const AnalysedSignal signal(args, inputs[0], io,
                              synthesized ? AnalysedSignal::Source::Synthesis
                                          : AnalysedSignal::Source::Model);
  const AnalysisSettings& settings = signal.settings();
  const Spectrogram s = computeSpectrogram(signal.samples(), signal.sampleRate(), settings, size);
  ImageCanvas image(size.columns, size.rows);
  drawSpectrogramImage(image, s, settings.m_nSpecDynamicRange, settings.m_nSpecfrequencyRange,
                       settings.m_bSpecDrawFormantTracking != 0);
  const QByteArray png = pngOf(image);
  writeOutput(inputs[1], {png.constData(), static_cast<std::size_t>(png.size())});
  io.out() << inputs[1] << ' ' << size.columns << 'x' << size.rows << '\n';
  return 0;
}
