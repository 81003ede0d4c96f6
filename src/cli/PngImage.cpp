#include "PngImage.h"

#include "CliSupport.h"
#include "DocumentSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <filesystem>

void writePng(const std::string& path, const ImageCanvas& image) {
  // Qt serves only as the PNG encoder here: no application object, no display.
  const QImage view(reinterpret_cast<const uchar*>(image.pixels().data()), image.width(),
                    image.height(), image.width() * 4, QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!view.save(&buffer, "PNG")) throw InputError("the image could not be encoded as PNG");
  writeOutput(path, {bytes.constData(), static_cast<std::size_t>(bytes.size())});
}

void requirePngOutput(const std::string& input, const std::string& output) {
  std::string extension = std::filesystem::path(output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".png")
    throw UsageError("the picture is written as a PNG image: its name must end in .png, not '" +
                     output + "'");
  refuseOutputOverInput(input, output);
}
