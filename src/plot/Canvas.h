#pragma once

#include "document/Colors.h"

#include <span>
#include <string>

// The box of one oval: top-left corner and size, in pixels.
struct OvalBox {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  bool operator==(const OvalBox&) const = default;
};

struct TextSize {
  double width = 0.0;
  double height = 0.0;
};

// A drawing surface of the plots, in flipped view coordinates: origin at the top left, y grows
// downward, one unit a pixel. Lines and outlines are one pixel wide in the stroke colour;
// fills use the fill colour.
class Canvas {
public:
  virtual ~Canvas() = default;

  virtual void setStrokeColor(const RGBAColor& color) = 0;
  virtual void setFillColor(const RGBAColor& color) = 0;
  virtual void strokeLine(double x0, double y0, double x1, double y1) = 0;
  virtual void fillRect(const Rect& r) = 0;
  // A one-pixel outline on the inner edge of r, in the stroke colour.
  virtual void frameRect(const Rect& r) = 0;
  // The ovals as one path: stroked, then filled over the stroke.
  virtual void drawOvals(std::span<const OvalBox> ovals) = 0;
  // One pixel in `color`, regardless of the current colours; pixels outside are ignored.
  virtual void setPixel(int x, int y, const RGBAColor& color) = 0;
};

// A canvas that also draws text, in the fill colour and the default font.
class TextCanvas : public Canvas {
public:
  virtual TextSize measureText(const std::string& text) = 0;
  // Draws text with its bounding box's top-left corner at (x, y).
  virtual void drawText(const std::string& text, double x, double y) = 0;
};
