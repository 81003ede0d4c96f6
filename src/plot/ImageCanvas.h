#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

// A canvas that paints into its own opaque RGB image (white at first), without fonts, for
// rendering images off screen and in batch work. Colours are painted opaque; lines, outlines
// and ovals are aliased one-pixel shapes.
class ImageCanvas : public Canvas {
public:
  ImageCanvas(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  // Pixel (x, y) as 0xffRRGGBB; rows top to bottom, m_width pixels each.
  std::uint32_t pixel(int x, int y) const { return m_pixels[index(x, y)]; }
  const std::vector<std::uint32_t>& pixels() const { return m_pixels; }

  void setStrokeColor(const RGBAColor& color) override { m_stroke = packed(color); }
  void setFillColor(const RGBAColor& color) override { m_fill = packed(color); }
  void strokeLine(double x0, double y0, double x1, double y1) override;
  void fillRect(const Rect& r) override;
  void frameRect(const Rect& r) override;
  void drawOvals(std::span<const OvalBox> ovals) override;
  void setPixel(int x, int y, const RGBAColor& color) override;

  static std::uint32_t packed(const RGBAColor& color);

private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }
  void paint(int x, int y, std::uint32_t argb);
  void paintSpan(int left, int right, int top, int bottom, std::uint32_t argb);
  // Pixels whose centre lies within the oval's normalised radius range [inner, outer].
  void paintOval(const OvalBox& oval, double inner, double outer, std::uint32_t argb);

  int m_width;
  int m_height;
  std::vector<std::uint32_t> m_pixels;
  std::uint32_t m_stroke;
  std::uint32_t m_fill;
  // The last colour setPixel packed: neighbouring pixels of a picture often share one.
  RGBAColor m_pixelColor = RGBAColor::white();
  std::uint32_t m_pixelPacked = 0xffffffffu;
};
