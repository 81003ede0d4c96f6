#include "AnalysedSignal.h"
#include "Commands.h"
#include "DocumentSupport.h"
#include "dsp/Spectrogram.h"
#include "plot/ImageCanvas.h"
#include "plot/SpectrogramImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <filesystem>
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

// The image is always PNG: another extension would name a file of the wrong type.
bool hasPngExtension(const std::string& name) {
  std::string extension = std::filesystem::path(name).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

} // namespace

int runSpectrogram(CommandArgs args, CommandStreams& io) {
  const SpectrogramSize size = spectrogramSizeOption(args);
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() != 2)
    throw UsageError("usage: veltrano-cli spectrogram IN OUT.png [--columns W] [--rows H]");
  if (!hasPngExtension(inputs[1]))
    throw UsageError("the spectrogram is written as a PNG image: its name must end in .png, not '" +
                     inputs[1] + "'");
  refuseOutputOverInput(inputs[0], inputs[1]);
  const AnalysedSignal signal(args, inputs[0], io);
  const AnalysisSettings& settings = signal.settings();
  const Spectrogram s = spectrogramOf(signal, settings, size);
  ImageCanvas image(size.columns, size.rows);
  drawSpectrogramImage(image, s, settings.m_nSpecDynamicRange, settings.m_nSpecfrequencyRange,
                       settings.m_bSpecDrawFormantTracking != 0);
  const QByteArray png = pngOf(image);
  writeOutput(inputs[1], {png.constData(), static_cast<std::size_t>(png.size())});
  io.out() << inputs[1] << ' ' << size.columns << 'x' << size.rows << '\n';
  return 0;
}
