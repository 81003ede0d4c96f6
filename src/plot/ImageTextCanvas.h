#pragma once

#include "Canvas.h"
#include "ImageCanvas.h"

#include <string>

// A text canvas over an ImageCanvas, for pictures with labels made without a display or a font
// system (the command line's images). Shapes go to the image as they are; text is drawn in the
// fill colour with a small built-in bitmap font: 5 x 7 glyphs in cells of kCellWidth x
// kCellHeight pixels. Letters, digits and the common punctuation have glyphs; any other
// character is drawn as an empty box.
class ImageTextCanvas : public TextCanvas {
public:
  static constexpr int kCellWidth = 6;
  static constexpr int kCellHeight = 9;

  explicit ImageTextCanvas(ImageCanvas& image) : m_image(image) {}

  void setStrokeColor(const RGBAColor& color) override { m_image.setStrokeColor(color); }
  void setFillColor(const RGBAColor& color) override {
    m_fill = color;
    m_image.setFillColor(color);
  }
  void strokeLine(double x0, double y0, double x1, double y1) override {
    m_image.strokeLine(x0, y0, x1, y1);
  }
  void fillRect(const Rect& r) override { m_image.fillRect(r); }
  void frameRect(const Rect& r) override { m_image.frameRect(r); }
  void drawOvals(std::span<const OvalBox> ovals) override { m_image.drawOvals(ovals); }
  void setPixel(int x, int y, const RGBAColor& color) override { m_image.setPixel(x, y, color); }

  // One cell per byte of the text.
  TextSize measureText(const std::string& text) override;
  void drawText(const std::string& text, double x, double y) override;

private:
  ImageCanvas& m_image;
  RGBAColor m_fill = RGBAColor::black();
};
