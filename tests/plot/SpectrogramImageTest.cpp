/*
 * Checks how spectrogram levels become grey pixels, first through a recording canvas that keeps
 * each call and then as a finished image. Levels are stored column after column, lowest row first,
 * while image rows count from the top, so the vertical order is reversed on the way. Formant dots
 * are painted over the grey cells. A last test covers the lines, rectangles and ovals of the image
 * canvas that the rendering draws on.
 */
#include "plot/SpectrogramImage.h"

#include "plot/ImageCanvas.h"
#include "plot/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Level 0 gives 256/257 of white, and the grey falls evenly to black at the dynamic range: 17.5 of
// 35 gives 128/257. The value 17.5 is level 0 of the second column, so it lands at x = 1 + 1 = 2
// and y = 2 - 1 - 0 = 1.
TEST(DrawSpectrogramBMP, PaintsLevelIOfColumnCAtCPlusOneAndHMinusOneMinusI) {
  // Three columns of two rows in a 3 x 2 image, dynamic range 35.
  const std::vector<double> levels = {0, 35, 17.5, 40, 35, 0};
  RecordingCanvas canvas;
  DrawSpectrogramBMP(canvas, levels, {0, 0, 2, 3}, 2, 3, 35);
  ASSERT_EQ(canvas.framedRects.size(), 1u);
  EXPECT_EQ(canvas.framedRects[0].color, RGBAColor::black());
  ASSERT_EQ(canvas.pixels.size(), 6u);
  struct Expected {
    int x, y;
    double grey;
  };
  const Expected expected[] = {{1, 1, 256.0 / 257}, {1, 0, 0.0},
                               {2, 1, 128.0 / 257}, {2, 0, 0.0}, // above the range: black
                               {3, 1, 0.0},         {3, 0, 256.0 / 257}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(canvas.pixels[i].x, expected[i].x) << i;
    EXPECT_EQ(canvas.pixels[i].y, expected[i].y) << i;
    EXPECT_DOUBLE_EQ(canvas.pixels[i].color.red, expected[i].grey) << i;
  }
}

// The cases are no columns, no rows, a zero range and a negative one. The frame is still drawn
// exactly once in each.
TEST(DrawSpectrogramBMP, DegenerateSizesDrawOnlyTheOutline) {
  const std::vector<double> levels(6, 10.0);
  for (const auto& [rows, columns, range] :
       {std::tuple{2, 0, 35}, {0, 3, 35}, {2, 3, 0}, {2, 3, -35}}) {
    RecordingCanvas canvas;
    DrawSpectrogramBMP(canvas, levels, {0, 0, 2, 3}, rows, columns, range);
    EXPECT_EQ(canvas.framedRects.size(), 1u);
    EXPECT_TRUE(canvas.pixels.empty());
  }
  // A rectangle without width or height has no cells to paint.
  for (const Rect r : {Rect{0, 0, 0, 3}, Rect{0, 0, 2, 0}}) {
    RecordingCanvas canvas;
    DrawSpectrogramBMP(canvas, levels, r, 2, 3, 35);
    EXPECT_EQ(canvas.framedRects.size(), 1u);
    EXPECT_TRUE(canvas.pixels.empty());
  }
}

// The view has 40 columns of 50 rows, one pixel a cell, so a cell's data index is column x 50 +
// row.
TEST(SpectrogramImage, RendersGreyLevelsAndBlueFormantDots) {
  Spectrogram s;
  s.m_nDisplayRange = s.m_nFormantsFrames = 40;
  s.m_nDisplayVerticalRange = 50;
  s.m_rSpectrogram = {0, 0, 50, 40};
  s.m_phdDataFile.assign(40 * 50, 0.0);
  s.m_phdDataFile[5 * 50 + 10] = 35.0; // column 5, row 10
  s.m_phsnFormants.assign(40, FormantFrame{-1, -1, -1, -1, -1, 0});
  s.m_phsnFormants[20] = {1000, -1, -1, -1, -1, 0};
  s.m_bHaveSpectrogram = s.m_bHaveFormants = true;

  ImageCanvas image(40, 50);
  drawSpectrogramImage(image, s, 35, 5000, true);
  // Grey cells start at x = 1, which leaves column 0 to the outline.
  EXPECT_EQ(image.pixel(0, 20), 0xff000000u); // the outline column
  EXPECT_EQ(image.pixel(6, 50 - 1 - 10), 0xff000000u);
  // 256/257 x 255 is about 254.01, which becomes 0xfe in each channel.
  EXPECT_EQ(image.pixel(7, 30), 0xfffefefeu); // level 0: 256/257 of white
  // 1000 Hz of 5000 over 50 rows: 10 pixels up; a 2 x 2 dot at column 20.
  for (const auto& [x, y] : {std::pair{20, 40}, {21, 40}, {20, 41}, {21, 41}})
    EXPECT_EQ(image.pixel(x, y), 0xff0000ffu) << x << ',' << y;
  EXPECT_NE(image.pixel(22, 40), 0xff0000ffu);

  ImageCanvas withoutDots(40, 50);
  drawSpectrogramImage(withoutDots, s, 35, 5000, false);
  EXPECT_NE(withoutDots.pixel(20, 40), 0xff0000ffu);

  s.m_bHaveSpectrogram = false;
  ImageCanvas untouched(40, 50);
  drawSpectrogramImage(untouched, s, 35, 5000, true);
  // Without a spectrogram not even the outline appears, although formants are present and dots are
  // asked for.
  EXPECT_EQ(untouched.pixel(0, 20), 0xffffffffu);
}

TEST(ImageCanvas, LinesRectsAndOvalsStayInsideTheImage) {
  ImageCanvas image(10, 8);
  image.setStrokeColor({1, 0, 0, 1});
  image.strokeLine(2, -5, 2, 20);
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(image.pixel(2, y), 0xffff0000u);
  image.strokeLine(0, 0, 9, 7);
  EXPECT_EQ(image.pixel(9, 7), 0xffff0000u);
  image.setFillColor({0, 1, 0, 1});
  image.fillRect({6, 6, 20, 20});
  // The line above ended on this pixel in red, so green shows that later drawing replaces earlier
  // drawing and that the rectangle is cut at the image border.
  EXPECT_EQ(image.pixel(9, 7), 0xff00ff00u);
  image.frameRect({0, 0, 8, 10});
  EXPECT_EQ(image.pixel(0, 4), 0xffff0000u);
  // The right side 10 is exclusive: the outline's last column is 9.
  EXPECT_EQ(image.pixel(9, 4), 0xffff0000u);
  const OvalBox dot[] = {{8, 6, 4, 4}};
  image.drawOvals(dot);
  EXPECT_EQ(image.pixel(9, 7), 0xff00ff00u); // the fill covers the centre
  image.setPixel(-1, 3, RGBAColor::black());
  image.setPixel(10, 3, RGBAColor::black());
  // 10 x 8 pixels as before: setting a pixel outside does not enlarge the image.
  EXPECT_EQ(image.pixels().size(), 80u);
}

} // namespace
