#include "SpectrogramImage.h"

#include "PlotPrimitives.h"
#include "StripMapping.h"
#include "dsp/PixelMath.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

constexpr int kGreySteps = 256;

} // namespace

void DrawSpectrogramBMP(Canvas& canvas, std::span<const double> levels, Rect r, int rows,
                        int columns, int dynamicRange) {
  canvas.setStrokeColor(RGBAColor::black());
  canvas.frameRect(r);
  // A range of zero or less has no grey scale to map the levels onto.
  if (columns < 1 || rows < 1 || dynamicRange <= 0) return;
  const double width = r.right - r.left;
  const double height = r.bottom - r.top;
  const std::optional<int> columnWidth = stripWidth({r.left, width, static_cast<double>(columns)});
  if (!columnWidth) return;
  // Cells sit one cell width in from the left and bottom edges, at least one pixel.
  const int cs = std::max(*columnWidth, 1);
  const StripAxis time{r.left + cs, width, static_cast<double>(columns)};
  const ValueAxis frequency{r.bottom - cs, height, 0.0, static_cast<double>(rows)};
  // Every column has the same rows and the same greys: both are worked out once.
  std::vector<int> rowY(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const std::optional<int> y = valueY(frequency, i);
    // The axis maps every row or none.
    if (!y) return;
    rowY[static_cast<std::size_t>(i)] = *y;
  }
  std::array<RGBAColor, kGreySteps + 1> greys;
  for (int k = 0; k <= kGreySteps; ++k) {
    const double grey = static_cast<double>(kGreySteps - k) / (kGreySteps + 1);
    greys[static_cast<std::size_t>(k)] = {grey, grey, grey, 1.0};
  }
  const std::size_t count = std::min(levels.size() / rows, static_cast<std::size_t>(columns));
  for (std::size_t c = 0; c < count; ++c) {
    // The axis maps: it gave a strip width.
    const int x = *stripPixel(time, static_cast<double>(c));
    const double* column = levels.data() + c * static_cast<std::size_t>(rows);
    for (int i = 0; i < rows; ++i) {
      // Levels above the range (the edge columns may hold them) stay black.
      const int k = std::clamp(truncToInt(column[i] * kGreySteps / dynamicRange), 0, kGreySteps);
      canvas.setPixel(x, rowY[static_cast<std::size_t>(i)], greys[static_cast<std::size_t>(k)]);
    }
  }
}

void drawSpectrogramImage(Canvas& canvas, const Spectrogram& spectrogram, int dynamicRange,
                          int formantRangeHz, bool drawFormants) {
  if (!spectrogram.m_bHaveSpectrogram) return;
  DrawSpectrogramBMP(canvas, spectrogram.m_phdDataFile, spectrogram.m_rSpectrogram,
                     spectrogram.m_nDisplayVerticalRange, spectrogram.m_nDisplayRange,
                     dynamicRange);
  if (spectrogram.m_bHaveFormants && drawFormants)
    DrawFormantTrack(canvas, spectrogram.m_phsnFormants, spectrogram.m_rSpectrogram, formantRangeHz,
                     spectrogram.m_nFormantsFrames, 1);
}
