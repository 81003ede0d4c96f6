/*
 * Checks the canvas that draws through a QPainter by running the shared plot routines on it and
 * reading back single pixels. The first test compares it with the plain image canvas, the second
 * looks for the grid, labels and dots at computed places. In both, the painter lives in an inner
 * block, so it has finished with the image before the pixels are read.
 */
#include "ui/qtcanvas/QtCanvas.h"

#include "plot/ImageCanvas.h"
#include "plot/PlotPrimitives.h"
#include "plot/SpectrogramImage.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

QImage whiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(QtCanvas, GreyRenderingMatchesTheImageCanvasPixelForPixel) {
  std::vector<double> levels(30 * 20);
  // The pattern of 37 levels does not line up with rows of 30 or columns of 20, so swapped or
  // shifted axes would show.
  for (std::size_t i = 0; i < levels.size(); ++i)
    levels[i] = static_cast<double>(i % 37);
  QImage image = whiteImage(30, 20);
  {
    QPainter painter(&image);
    QtCanvas canvas(painter);
    DrawSpectrogramBMP(canvas, levels, {0, 0, 20, 30}, 20, 30, 35);
  }
  ImageCanvas reference(30, 20);
  DrawSpectrogramBMP(reference, levels, {0, 0, 20, 30}, 20, 30, 35);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(image.pixel(x, y), reference.pixel(x, y)) << x << ',' << y;
}

TEST(QtCanvas, DrawsGridLinesLabelsAndDots) {
  QImage image = whiteImage(200, 120);
  {
    QPainter painter(&image);
    QtCanvas canvas(painter);
    // The rectangle is given as top, left, bottom, right. A range of 100 over 110 - 10 = 100
    // pixels puts the line for 50 at y = 60.
    DrawAnyGrid(canvas, {10, 40, 110, 190}, 0, 100, 50, 1, true);
    const std::vector<double> track = {0, 150, 0, 0};
    // Four frames share 150 pixels, 37.5 each, cut to 37 for frame 1. With 300 Hz over 100 pixels,
    // 150 Hz lies 50 above the bottom.
    DrawPitchTrack(canvas, track, 0.0, 4.0, 40, 110, 100, 150, 300, 0, 2);
  }
  const QRgb grey = QtCanvas::toQColor(kGridGrey).rgb();
  EXPECT_EQ(image.pixel(100, 110), grey); // the bottom line
  EXPECT_EQ(image.pixel(100, 60), grey);  // the middle line
  // Labels at the left edge leave ink around their baseline.
  int ink = 0;
  for (int y = 95; y < 120; ++y)
    for (int x = 40; x < 60; ++x)
      ink += image.pixel(x, y) != qRgb(255, 255, 255) && image.pixel(x, y) != grey;
  EXPECT_GT(ink, 0);
  // A 150 Hz dot of 8 x 8 at frame 1: x = 40 + 37, y = 110 - 50.
  EXPECT_EQ(image.pixel(77 + 4, 60 + 4), qRgb(0, 0, 255));
}

} // namespace
