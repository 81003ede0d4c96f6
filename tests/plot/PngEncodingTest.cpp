/*
 * Encodes canvases as PNG and reads them back with libpng's simplified API, so the encoder is
 * judged by an independent decoder. A canvas with a computed pattern goes through pngBytes and
 * decoded, and the result must equal the canvas's own pixels. A separate test covers the image
 * that cannot be encoded.
 */
#include "plot/PngEncoding.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels; // 0xffRRGGBB, rows top to bottom
};

DecodedImage decoded(const std::string& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) << png.message;
  EXPECT_EQ(png.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "an opaque image has no alpha channel";
  // Has to be set before PNG_IMAGE_SIZE, which works out the buffer size from the format. With RGB
  // that is 3 bytes a pixel, and the row stride 0 below means rows without padding.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  EXPECT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) << png.message;
  DecodedImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    image.pixels.push_back(0xff000000u | std::uint32_t{rgb[i]} << 16 |
                           std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  return image;
}

// Every pixel distinct from its neighbours in each component, so that a swapped channel, a
// shifted row or a lost column shows.
ImageCanvas patternCanvas(int width, int height) {
  // Each component is a whole number of 255ths, so it fits 8 bits without loss. Pixel (2, 1) has
  // red 74 + 11 = 85, green 10 + 101 = 111 and blue 2 + 6 = 8.
  ImageCanvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      canvas.setPixel(x, y,
                      {((x * 37 + y * 11) % 256) / 255.0, ((x * 5 + y * 101) % 256) / 255.0,
                       ((x * y + 3 * x) % 256) / 255.0, 1.0});
  return canvas;
}

} // namespace

class PngEncoding : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PngEncoding, DecodesToTheCanvasPixels) {
  const auto [width, height] = GetParam();
  const ImageCanvas canvas = patternCanvas(width, height);
  const std::string bytes = pngBytes(canvas);
  // Stops the test when there is no room for the 8-byte PNG signature, since the checks after it
  // need those bytes.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const DecodedImage image = decoded(bytes);
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  EXPECT_EQ(image.pixels, canvas.pixels());
}

// RGB rows of widths 1, 3 and 695 are 3, 9 and 2085 bytes, none a multiple of four, so a mistake
// in row padding would show.
INSTANTIATE_TEST_SUITE_P(Sizes, PngEncoding,
                         testing::Values(std::pair{1, 1}, std::pair{695, 187}, std::pair{3, 700},
                                         std::pair{1024, 1}));

TEST(PngEncodingFailure, AnImageWithoutPixelsIsRefusedWithTheEncodersReason) {
  try {
    pngBytes(ImageCanvas(0, 10));
    FAIL() << "an empty image was encoded";
  } catch (const std::runtime_error& e) {
    // Only the fixed start of the message is compared, because the reason after the colon is the
    // encoder's own wording.
    EXPECT_NE(std::string(e.what()).find("could not be encoded as PNG: "), std::string::npos)
        << e.what();
  }
}
