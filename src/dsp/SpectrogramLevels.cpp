#include "SpectrogramLevels.h"

#include "PixelMath.h"

#include <cstddef>

namespace {

// The strip under position p of `count` strips sharing `extent` units: trunc(p * (count /
// extent)), the real quotient taken first; -1 (under none) when either is zero.
int stripUnder(int extent, int count, int p) {
  if (extent == 0 || count == 0) return -1;
  return truncToInt(p * (static_cast<double>(count) / extent));
}

} // namespace

int GetSpectrogramAmplitue(std::span<const double> levels, Rect r, int rows, int columns,
                           int scaleDen, int scaleNum, Point p) {
  if (scaleDen == 0) return 0;
  const int column = stripUnder(r.right - r.left, columns, p.h);
  if (column >= columns || column < 0) return 0;
  const int row = stripUnder(r.bottom - r.top, rows, p.v);
  if (row >= rows || row < 0) return 0;
  const std::size_t index = static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) +
                            static_cast<std::size_t>(row);
  if (index >= levels.size()) return 0;
  return truncToInt((static_cast<double>(scaleNum) / scaleDen) * levels[index]);
}
