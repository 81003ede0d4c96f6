/*
 * Stores drawing calls instead of painting them, in one public list per kind of shape. Order is
 * kept within a list but not between lists, so whether a line came before a label cannot be told.
 * Setting a colour records nothing by itself; it affects the calls that follow.
 */
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

// A canvas that keeps every drawing call with the colour it used, for checking what a view or
// primitive drew. Text measures a fixed width per character and a fixed height.
class RecordingCanvas : public TextCanvas {
public:
  // Equality compares the coordinates exactly, without a tolerance.
  struct Line {
    double x0, y0, x1, y1;
    RGBAColor color;
    bool operator==(const Line&) const = default;
  };
  struct Text {
    std::string text;
    double x, y;
    RGBAColor color;
    bool operator==(const Text&) const = default;
  };
  // One entry per drawOvals call, not per oval.
  struct Ovals {
    std::vector<OvalBox> boxes;
    RGBAColor stroke, fill;
  };
  struct Pixel {
    int x, y;
    RGBAColor color;
  };
  struct Box {
    Rect r;
    RGBAColor color;
  };

  // Both sizes can be changed before drawing; as set here, "1000" measures 24 by 12.
  double characterWidth = 6.0;
  double textHeight = 12.0;

  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<Ovals> ovals;
  std::vector<Pixel> pixels;
  std::vector<Box> filledRects;
  std::vector<Box> framedRects;
  RGBAColor stroke = RGBAColor::black();
  RGBAColor fill = RGBAColor::black();

  void setStrokeColor(const RGBAColor& color) override { stroke = color; }
  void setFillColor(const RGBAColor& color) override { fill = color; }
  void strokeLine(double x0, double y0, double x1, double y1) override {
    lines.push_back({x0, y0, x1, y1, stroke});
  }
  void fillRect(const Rect& r) override { filledRects.push_back({r, fill}); }
  void frameRect(const Rect& r) override { framedRects.push_back({r, stroke}); }
  // The boxes are copied because the span only views the caller's storage, which may be gone when
  // the record is read.
  void drawOvals(std::span<const OvalBox> boxes) override {
    ovals.push_back({{boxes.begin(), boxes.end()}, stroke, fill});
  }
  void setPixel(int x, int y, const RGBAColor& color) override { pixels.push_back({x, y, color}); }
  TextSize measureText(const std::string& text) override {
    return {characterWidth * static_cast<double>(text.size()), textHeight};
  }
  void drawText(const std::string& text, double x, double y) override {
    texts.push_back({text, x, y, fill});
  }
};
