#pragma once

#include "Canvas.h"
#include "ImageCanvas.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// A drawing kept as its calls, in order, to be written as a vector picture (SVG or PDF) of
// width x height pixels: lines, rectangles, ovals and text stay shapes; pixels set one by one
// (a spectrogram) are gathered into one image over the box they cover, drawn where the first of
// them was. Text is measured as the command line's images measure it (cells of 6 x 9 pixels),
// so that a picture lays out as its PNG does, and is written in a monospaced font of that size.
class VectorDrawing : public TextCanvas {
public:
  static constexpr double kCellWidth = 6.0;
  static constexpr double kCellHeight = 9.0;

  struct Line {
    double x0, y0, x1, y1;
    RGBAColor color;
  };
  struct Box {
    Rect r;
    RGBAColor color;
    bool filled;
  };
  struct Ovals {
    std::vector<OvalBox> boxes;
    RGBAColor stroke, fill;
  };
  struct Text {
    std::string text;
    double x, y;
    RGBAColor color;
  };
  struct Pixels {}; // where the gathered pixels are drawn
  using Call = std::variant<Line, Box, Ovals, Text, Pixels>;

  VectorDrawing(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::vector<Call>& calls() const { return m_calls; }
  // The pixels set one by one, cut to the box they cover (left, top); none when none was set.
  struct Raster {
    int left = 0;
    int top = 0;
    ImageCanvas image{1, 1};
  };
  std::optional<Raster> raster() const;

  void setStrokeColor(const RGBAColor& color) override { m_stroke = color; }
  void setFillColor(const RGBAColor& color) override { m_fill = color; }
  void strokeLine(double x0, double y0, double x1, double y1) override;
  void fillRect(const Rect& r) override;
  void frameRect(const Rect& r) override;
  void drawOvals(std::span<const OvalBox> ovals) override;
  void setPixel(int x, int y, const RGBAColor& color) override;
  TextSize measureText(const std::string& text) override;
  void drawText(const std::string& text, double x, double y) override;

private:
  int m_width;
  int m_height;
  RGBAColor m_stroke = RGBAColor::black();
  RGBAColor m_fill = RGBAColor::black();
  std::vector<Call> m_calls;
  ImageCanvas m_pixels;
  int m_left, m_top, m_right = -1, m_bottom = -1; // the box of the pixels set
};

// The drawing as an SVG 1.1 document, and as a one-page PDF of width x height points.
std::string svgOf(const VectorDrawing& drawing);
std::string pdfOf(const VectorDrawing& drawing);
