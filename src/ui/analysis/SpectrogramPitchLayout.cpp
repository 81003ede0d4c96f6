/*
 * Computes the frames of the two stacked views from the window's size, and their drawing
 * rectangles.
 */
#include "SpectrogramPitchLayout.h"

#include "dsp/PixelMath.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kMargin = 5;
constexpr double kTakenFromHeight = 26.0;

int viewWidth(double frameWidth) {
  return std::max(truncToInt(frameWidth) - 2 * kMargin, 0);
}

int stackHeight(double frameHeight) {
  return std::max(truncToInt(frameHeight - kTakenFromHeight), 0);
}

} // namespace

ViewFrame pitchViewFrame(double frameWidth, double frameHeight) {
  const int t = stackHeight(frameHeight);
  return {kMargin, kMargin, viewWidth(frameWidth), t / 4};
}

// For a height of 400, t is 374: the pitch strip gets 93, and the spectrogram starts at 98 and
// gets 1122 / 4 = 280. It ends at 378, which leaves 22 free at the top.
ViewFrame spectrogramViewFrame(double frameWidth, double frameHeight) {
  const int t = stackHeight(frameHeight);
  return {kMargin, t / 4 + kMargin, viewWidth(frameWidth), 3 * t / 4};
}

Rect viewBounds(int width, int height) {
  constexpr int kMost = std::numeric_limits<std::int16_t>::max();
  return {0, 0, static_cast<std::int16_t>(std::clamp(height, 0, kMost)),
          static_cast<std::int16_t>(std::clamp(width, 0, kMost))};
}
