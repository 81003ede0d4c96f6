#include "SpectrogramImage.h"

#include "PixelMath.h"
#include "PlotPrimitives.h"

#include <algorithm>

namespace {

constexpr int kGreySteps = 256;

} // namespace

void DrawSpectrogramBMP(Canvas& canvas, std::span<const double> levels, Rect r, int rows,
                        int columns, int dynamicRange) {
  canvas.setStrokeColor(RGBAColor::black());
  canvas.frameRect(r);
  if (columns < 1 || rows < 1 || dynamicRange == 0) return;
  const double xs = static_cast<double>(r.right - r.left) / columns;
  const double ys = static_cast<double>(r.bottom - r.top) / rows;
  const int cs = std::max(truncToInt(xs), 1);
  const std::size_t count = std::min(levels.size() / rows, static_cast<std::size_t>(columns));
  for (std::size_t c = 0; c < count; ++c) {
    const int x = r.left + truncToInt(xs * c) + cs;
    for (int i = 0; i < rows; ++i) {
      const double level = levels[c * rows + i];
      // Levels above the range (the edge columns may hold them) stay black.
      const int k = std::clamp(truncToInt(level * kGreySteps / dynamicRange), 0, kGreySteps);
      const double grey = static_cast<double>(kGreySteps - k) / (kGreySteps + 1);
      canvas.setPixel(x, r.bottom - truncToInt(ys * i) - cs, {grey, grey, grey, 1.0});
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
