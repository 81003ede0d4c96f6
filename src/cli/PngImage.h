#pragma once

#include "CliSupport.h"
#include "plot/Canvas.h"
#include "plot/ImageCanvas.h"

#include <functional>
#include <string>

// Writes the canvas's pixels to `path` as a PNG image, atomically; InputError when the image
// cannot be encoded or written.
void writePng(const std::string& path, const ImageCanvas& image);

// A picture made from `input` goes to `output`: bad usage unless its name ends in .png (another
// extension would name a file of the wrong type) and it is another file than the input.
void requirePngOutput(const std::string& input, const std::string& output);

// The vector pictures a command was asked for with --svg OUT.svg and --pdf OUT.pdf (empty: not
// asked for), checked as requirePngOutput checks a PNG's name.
struct VectorPictures {
  std::string svg;
  std::string pdf;
  bool any() const { return !svg.empty() || !pdf.empty(); }
};
VectorPictures vectorPicturesNamed(std::string svg, std::string pdf, const std::string& input);

// Draws the picture of width x height pixels once for each vector picture asked for and writes
// it; the drawing is the one a PNG of the same size gets.
void writeVectorPictures(const VectorPictures& pictures, int width, int height,
                         const std::function<void(TextCanvas&)>& draw);
