/*
 * Fills and frames a view's box, its sides clamped to 16 bits first.
 */
#include "BlankView.h"

#include "plot/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// A plain cast would wrap 40000 to -25536; this gives 32767.
std::int16_t toInt16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

} // namespace

Rect drawBlankView(TextCanvas& canvas, int width, int height) {
  const Rect bounds{0, 0, toInt16(height), toInt16(width)};
  canvas.setFillColor(RGBAColor::white());
  canvas.fillRect(bounds);
  canvas.setStrokeColor(RGBAColor::black());
  // Drawn after the fill, which would otherwise cover it.
  canvas.frameRect(bounds);
  return bounds;
}
