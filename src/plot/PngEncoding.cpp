/*
 * Turns an ImageCanvas into PNG bytes in memory through libpng's simplified API. The pixels are
 * first repacked as tight RGB rows, which are then encoded twice, once for the size and once for
 * the data; a failure in either pass throws.
 */
#include "PngEncoding.h"

#include <cstdint>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace {

// 0xffRRGGBB pixels as R, G, B bytes, rows top to bottom.
std::vector<std::uint8_t> rgbBytes(const ImageCanvas& image) {
  // Three bytes per pixel with the alpha byte dropped: 0xffff8000 becomes ff, 80, 00.
  std::vector<std::uint8_t> rgb(image.pixels().size() * 3);
  std::uint8_t* at = rgb.data();
  for (const std::uint32_t p : image.pixels()) {
    at[0] = static_cast<std::uint8_t>(p >> 16);
    at[1] = static_cast<std::uint8_t>(p >> 8);
    at[2] = static_cast<std::uint8_t>(p);
    at += 3;
  }
  return rgb;
}

[[noreturn]] void encodingFailed(const png_image& png) {
  throw std::runtime_error(std::string("the image could not be encoded as PNG: ") + png.message);
}

} // namespace

std::string pngBytes(const ImageCanvas& image) {
  const std::vector<std::uint8_t> rgb = rgbBytes(image);
  png_image png{};
  // libpng checks this field, so it must be set before the first call.
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGB;
  // The first call measures the encoded image, the second writes it.
  png_alloc_size_t size = 0;
  // The zero row stride tells libpng that the rows are packed without padding, as rgbBytes lays
  // them out.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr))
    encodingFailed(png);
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
    encodingFailed(png);
  // On return size holds the bytes actually written.
  bytes.resize(size);
  return bytes;
}
