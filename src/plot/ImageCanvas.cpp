#include "ImageCanvas.h"

#include "dsp/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// round(clamp(c, 0, 1) * 255), halves away from zero, 0 for NaN: lround's result without a
// library call, which every pixel of a spectrogram paid three times.
std::uint32_t component(double c) {
  if (!(c > 0.0)) return 0;
  if (c >= 1.0) return 255;
  const double scaled = c * 255.0;
  const auto whole = static_cast<std::uint32_t>(scaled);
  return scaled - whole >= 0.5 ? whole + 1 : whole;
}

struct LinePoint {
  double x, y;
};

// Where the line through a and b crosses `at` on one axis (`along` picks the coordinate that
// is set, the other follows): measured from the end nearer the crossing, whose difference
// loses least to rounding, and kept between the ends, where the crossing lies.
LinePoint crossing(LinePoint a, LinePoint b, double at, double LinePoint::*along,
                   double LinePoint::*other) {
  if (std::fabs(at - b.*along) < std::fabs(at - a.*along)) std::swap(a, b);
  // The slope from halved coordinates: the difference of two finite doubles then cannot
  // overflow, and halving both changes no quotient.
  const double slope = (b.*other * 0.5 - a.*other * 0.5) / (b.*along * 0.5 - a.*along * 0.5);
  LinePoint p{};
  p.*along = at;
  p.*other = std::clamp(a.*other + (at - a.*along) * slope, std::min(a.*other, b.*other),
                        std::max(a.*other, b.*other));
  return p;
}

// The part of the segment a-b inside the box [0, width] x [0, height], or nothing when no
// part of it is or an end is not finite (Cohen-Sutherland).
std::optional<std::pair<LinePoint, LinePoint>> clippedToBox(LinePoint a, LinePoint b, double width,
                                                            double height) {
  for (const double v : {a.x, a.y, b.x, b.y})
    if (!std::isfinite(v)) return std::nullopt;
  enum : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };
  const auto outside = [&](LinePoint p) {
    return (p.x < 0.0 ? kLeft : 0u) | (p.x > width ? kRight : 0u) | (p.y < 0.0 ? kAbove : 0u) |
           (p.y > height ? kBelow : 0u);
  };
  // Each step puts an end on an edge, and no end needs more than three: the bound only makes
  // sure that rounding near a corner cannot keep the loop going.
  for (int step = 0; step < 8; ++step) {
    const unsigned codeA = outside(a);
    const unsigned codeB = outside(b);
    if ((codeA | codeB) == 0) return std::pair{a, b};
    if (codeA & codeB) return std::nullopt;
    const bool moveA = codeA != 0;
    const unsigned code = moveA ? codeA : codeB;
    LinePoint& end = moveA ? a : b;
    if (code & kAbove)
      end = crossing(a, b, 0.0, &LinePoint::y, &LinePoint::x);
    else if (code & kBelow)
      end = crossing(a, b, height, &LinePoint::y, &LinePoint::x);
    else if (code & kLeft)
      end = crossing(a, b, 0.0, &LinePoint::x, &LinePoint::y);
    else
      end = crossing(a, b, width, &LinePoint::x, &LinePoint::y);
  }
  return std::nullopt;
}

} // namespace

ImageCanvas::ImageCanvas(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, 0xffffffffu),
      m_stroke(packed(RGBAColor::black())), m_fill(packed(RGBAColor::black())) {}

std::uint32_t ImageCanvas::packed(const RGBAColor& color) {
  return 0xff000000u | component(color.red) << 16 | component(color.green) << 8 |
         component(color.blue);
}

void ImageCanvas::setPixel(int x, int y, const RGBAColor& color) {
  if (!(color == m_pixelColor)) {
    m_pixelColor = color;
    m_pixelPacked = packed(color);
  }
  paint(x, y, m_pixelPacked);
}

void ImageCanvas::paint(int x, int y, std::uint32_t argb) {
  if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[index(x, y)] = argb;
}

void ImageCanvas::paintSpan(int left, int right, int top, int bottom, std::uint32_t argb) {
  for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, m_width); ++x)
      m_pixels[index(x, y)] = argb;
}

void ImageCanvas::strokeLine(double x0, double y0, double x1, double y1) {
  const auto inside = clippedToBox({x0, y0}, {x1, y1}, m_width, m_height);
  if (!inside) return;
  // Bresenham between the pixels that hold the two ends; clipped, they lie at most one pixel
  // beyond the image, so the walk is short and its integers cannot overflow.
  int x = static_cast<int>(std::floor(inside->first.x));
  int y = static_cast<int>(std::floor(inside->first.y));
  const int xEnd = static_cast<int>(std::floor(inside->second.x));
  const int yEnd = static_cast<int>(std::floor(inside->second.y));
  const int dx = std::abs(xEnd - x);
  const int dy = -std::abs(yEnd - y);
  const int sx = x < xEnd ? 1 : -1;
  const int sy = y < yEnd ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    paint(x, y, m_stroke);
    if (x == xEnd && y == yEnd) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void ImageCanvas::fillRect(const Rect& r) {
  paintSpan(r.left, r.right, r.top, r.bottom, m_fill);
}

void ImageCanvas::frameRect(const Rect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  paintSpan(r.left, r.right, r.top, r.top + 1, m_stroke);
  paintSpan(r.left, r.right, r.bottom - 1, r.bottom, m_stroke);
  paintSpan(r.left, r.left + 1, r.top, r.bottom, m_stroke);
  paintSpan(r.right - 1, r.right, r.top, r.bottom, m_stroke);
}

void ImageCanvas::paintOval(const OvalBox& oval, double inner, double outer, std::uint32_t argb) {
  const double rx = oval.width / 2.0;
  const double ry = oval.height / 2.0;
  if (!(rx > 0.0) || !(ry > 0.0)) return;
  const double cx = oval.x + rx;
  const double cy = oval.y + ry;
  const int left = truncToInt(std::floor(oval.x - 1.0));
  const int right = truncToInt(std::ceil(oval.x + oval.width + 1.0));
  const int top = truncToInt(std::floor(oval.y - 1.0));
  const int bottom = truncToInt(std::ceil(oval.y + oval.height + 1.0));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const double u = (x + 0.5 - cx) / rx;
      const double v = (y + 0.5 - cy) / ry;
      const double distance = std::sqrt(u * u + v * v);
      if (distance >= inner && distance <= outer) paint(x, y, argb);
    }
}

void ImageCanvas::drawOvals(std::span<const OvalBox> ovals) {
  for (const OvalBox& oval : ovals) {
    const double halfPixel = 0.5 / (std::min(oval.width, oval.height) / 2.0);
    paintOval(oval, 1.0 - halfPixel, 1.0 + halfPixel, m_stroke);
  }
  for (const OvalBox& oval : ovals)
    paintOval(oval, 0.0, 1.0, m_fill);
}
