/*
 * Checks text and shapes drawn through a text canvas that paints into an image. Most tests draw a
 * string, collect the pixels that are no longer white and reason about that set: its bounds, its
 * size, or whether two sets are equal. This needs no stored pictures of glyphs, only rules about
 * cells, gaps and clipping. The last test sends the other drawing calls through the same canvas
 * and reads the image back.
 */
#include "plot/ImageTextCanvas.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kWhite = 0xffffffffu;
constexpr RGBAColor kRed = {1.0, 0.0, 0.0, 1.0};

using Pixels = std::set<std::pair<int, int>>;

// The pixels that are not white.
Pixels inked(const ImageCanvas& image) {
  Pixels p;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) p.emplace(x, y);
  return p;
}

// Draws on a fresh image each time, so the sets of two calls can be compared directly: equal sets
// mean the same shape at the same place.
Pixels textPixels(const std::string& text, int x = 0, int y = 0) {
  ImageCanvas image(80, 20);
  ImageTextCanvas canvas(image);
  canvas.drawText(text, x, y);
  return inked(image);
}

TEST(ImageTextCanvas, TextTakesOneCellPerCharacter) {
  ImageCanvas image(10, 10);
  ImageTextCanvas canvas(image);
  const TextSize size = canvas.measureText("1000");
  EXPECT_EQ(size.width, 4 * ImageTextCanvas::kCellWidth);
  EXPECT_EQ(size.height, ImageTextCanvas::kCellHeight);
  EXPECT_EQ(canvas.measureText("").width, 0.0);
}

TEST(ImageTextCanvas, EachGlyphStaysInItsCellInTheFillColour) {
  ImageCanvas image(80, 20);
  ImageTextCanvas canvas(image);
  canvas.setFillColor(kRed);
  // The fractions are dropped: the first cell starts at column 3 and row 4, which the bounds below
  // rely on.
  canvas.drawText("Model-40", 3.7, 4.2);
  const Pixels pixels = inked(image);
  ASSERT_FALSE(pixels.empty());
  for (const auto& [x, y] : pixels) {
    EXPECT_EQ(image.pixel(x, y), ImageCanvas::packed(kRed));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 3 + 8 * ImageTextCanvas::kCellWidth - 1) << "the last column is the gap";
    EXPECT_GE(y, 4 + 1) << "one pixel of space above";
    EXPECT_LT(y, 4 + ImageTextCanvas::kCellHeight - 1) << "and below";
  }
  // Every character, the dash included, leaves some ink in its own cell.
  for (int cell = 0; cell < 8; ++cell) {
    const int left = 3 + cell * ImageTextCanvas::kCellWidth;
    // Only the 5 glyph columns of the cell are searched, so ink from the next cell cannot count.
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](const auto& p) {
      return p.first >= left && p.first < left + 5;
    })) << cell;
  }
}

TEST(ImageTextCanvas, CharactersHaveGlyphsOfTheirOwnAndUnknownOnesABox) {
  std::set<Pixels> shapes;
  const std::string shown = "0123456789-SynthesizedModel";
  for (const char c : shown)
    shapes.insert(textPixels(std::string(1, c)));
  // Letters that repeat, such as e and d, collapse in both sets. The sizes agree only if different
  // characters never share a shape.
  EXPECT_EQ(shapes.size(), std::set<char>(shown.begin(), shown.end()).size());
  EXPECT_TRUE(textPixels(" ").empty());

  const Pixels box = textPixels("\x01");
  // Two full rows of 5 and two sides of 5, the 7 rows less the two already counted: 20 pixels.
  EXPECT_EQ(box.size(), 2u * 5u + 2u * 5u) << "the outline of the 5 x 7 glyph";
  EXPECT_EQ(textPixels("~"), box);
  EXPECT_EQ(textPixels("\xc3\xa9"), textPixels("\x01\x02")) << "one box per byte";
}

TEST(ImageTextCanvas, TextBeyondTheImageIsClipped) {
  const Pixels inside = textPixels("88", 0, 0);
  // Six pixels is one cell, so the first 8 falls off the left side and the second, with the same
  // ink, remains.
  EXPECT_EQ(textPixels("88", -6, 0).size(), inside.size() / 2);
  EXPECT_TRUE(textPixels("88", 100, 0).empty());
  EXPECT_TRUE(textPixels("88", 0, -12).empty());
}

TEST(ImageTextCanvas, ShapesGoToTheImage) {
  ImageCanvas image(10, 10);
  ImageTextCanvas canvas(image);
  canvas.setStrokeColor(kRed);
  canvas.strokeLine(0, 5, 9, 5);
  canvas.setFillColor(RGBAColor::black());
  canvas.fillRect({0, 0, 2, 2});
  // The outline takes the stroke colour, still red, and not the black fill set just before. Its
  // inside, (8, 8), stays white.
  canvas.frameRect({6, 6, 10, 10});
  canvas.setPixel(9, 0, kRed);
  EXPECT_EQ(image.pixel(4, 5), ImageCanvas::packed(kRed));
  EXPECT_EQ(image.pixel(1, 1), ImageCanvas::packed(RGBAColor::black()));
  EXPECT_EQ(image.pixel(6, 8), ImageCanvas::packed(kRed));
  EXPECT_EQ(image.pixel(8, 8), kWhite);
  EXPECT_EQ(image.pixel(9, 0), ImageCanvas::packed(kRed));
}

} // namespace
