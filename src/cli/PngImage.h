#pragma once

#include "plot/ImageCanvas.h"

#include <string>

// Writes the canvas's pixels to `path` as a PNG image, atomically; InputError when the image
// cannot be encoded or written.
void writePng(const std::string& path, const ImageCanvas& image);
