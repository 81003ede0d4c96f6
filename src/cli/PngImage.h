#pragma once

#include "plot/ImageCanvas.h"

#include <string>

// Writes the canvas's pixels to `path` as a PNG image, atomically; InputError when the image
// cannot be encoded or written.
void writePng(const std::string& path, const ImageCanvas& image);

// A picture made from `input` goes to `output`: bad usage unless its name ends in .png (another
// extension would name a file of the wrong type) and it is another file than the input.
void requirePngOutput(const std::string& input, const std::string& output);
