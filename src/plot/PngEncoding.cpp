#include "PngEncoding.h"

#include <cstdint>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace {

// 0xffRRGGBB pixels as R, G, B bytes, rows top to bottom.
std::vector<std::uint8_t> rgbBytes(const ImageCanvas& image) {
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
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGB;
  // Speed over size: the fast setting compresses a wide spectrogram several times faster for
  // a somewhat larger file. The image is compressed once, into a buffer of the encoder's bound
  // that is left uninitialised so that only the pages the stream fills are touched.
  png.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  const std::unique_ptr<char[]> buffer(new char[size]);
  if (!png_image_write_to_memory(&png, buffer.get(), &size, 0, rgb.data(), 0, nullptr))
    encodingFailed(png);
  return std::string(buffer.get(), size);
}
