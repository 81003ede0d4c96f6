/*
 * Checks the names of picture outputs and writes the pictures as PNG, SVG or PDF. The name checks
 * stand apart from the writing so that a command can refuse a bad name before it does its
 * analysis. An encoder's runtime_error is turned into InputError, and the finished bytes go out
 * through writeOutput.
 */
#include "PngImage.h"

#include "DocumentSupport.h"
#include "plot/PngEncoding.h"
#include "plot/VectorDrawing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Bad usage unless `output` ends in `extension` (or is `-`, standard output) and is another file
// than `input`.
void requirePictureOutput(const std::string& input, const std::string& output,
                          const std::string& extension, const std::string& kind) {
  // Compared in lower case, so OUT.PNG passes for .png; `-` has no extension and passes by the
  // second test.
  std::string given = std::filesystem::path(output).extension().string();
  std::transform(given.begin(), given.end(), given.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (given != extension && !isStandardOutput(output))
    throw UsageError("the picture is written as " + kind + ": its name must end in " + extension +
                     ", not '" + output + "'");
  refuseOutputOverInput(input, output);
}

} // namespace

void writePng(const std::string& path, const ImageCanvas& image) {
  std::string bytes;
  try {
    bytes = pngBytes(image);
  } catch (const std::runtime_error& e) {
    throw InputError(e.what());
  }
  writeOutput(path, bytes);
}

void requirePngOutput(const std::string& input, const std::string& output) {
  requirePictureOutput(input, output, ".png", "a PNG image");
}

VectorPictures vectorPicturesNamed(std::string svg, std::string pdf, const std::string& input) {
  VectorPictures pictures{std::move(svg), std::move(pdf)};
  if (!pictures.svg.empty()) requirePictureOutput(input, pictures.svg, ".svg", "an SVG drawing");
  if (!pictures.pdf.empty()) requirePictureOutput(input, pictures.pdf, ".pdf", "a PDF document");
  return pictures;
}

void writeVectorPictures(const VectorPictures& pictures, int width, int height,
                         const std::function<void(TextCanvas&)>& draw) {
  // Without a vector picture asked for, `draw` is not called at all.
  if (!pictures.any()) return;
  VectorDrawing drawing(width, height);
  draw(drawing);
  std::string svg;
  std::string pdf;
  // Both texts are made before either is written, so a failed encoding leaves neither file behind.
  try {
    if (!pictures.svg.empty()) svg = svgOf(drawing);
    if (!pictures.pdf.empty()) pdf = pdfOf(drawing);
  } catch (const std::runtime_error& e) { // the embedded image could not be encoded
    throw InputError(e.what());
  }
  if (!pictures.svg.empty()) writeOutput(pictures.svg, svg);
  if (!pictures.pdf.empty()) writeOutput(pictures.pdf, pdf);
}
