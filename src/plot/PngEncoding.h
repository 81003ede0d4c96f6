#pragma once

#include "ImageCanvas.h"

#include <string>

// The canvas's pixels as the bytes of an 8-bit RGB PNG image. Throws std::runtime_error with
// the encoder's reason when the image cannot be encoded (one without pixels, or no memory).
std::string pngBytes(const ImageCanvas& image);
