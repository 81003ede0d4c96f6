#include "ImageCanvas.h"

#include "PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::uint32_t component(double c) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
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

void ImageCanvas::paint(int x, int y, std::uint32_t argb) {
  if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[index(x, y)] = argb;
}

void ImageCanvas::paintSpan(int left, int right, int top, int bottom, std::uint32_t argb) {
  for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, m_width); ++x)
      m_pixels[index(x, y)] = argb;
}

void ImageCanvas::strokeLine(double x0, double y0, double x1, double y1) {
  // Bresenham between the pixels that hold the two ends.
  int x = truncToInt(std::floor(x0));
  int y = truncToInt(std::floor(y0));
  const int xEnd = truncToInt(std::floor(x1));
  const int yEnd = truncToInt(std::floor(y1));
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
