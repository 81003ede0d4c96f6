#pragma once

#include "Canvas.h"

// A canvas that draws on another with every line, outline and fill in one colour: a trace
// primitive drawn through it appears in the caller's colour instead of its own.
class TintedCanvas : public Canvas {
public:
  TintedCanvas(Canvas& target, const RGBAColor& tint) : m_target(target), m_tint(tint) {
    m_target.setStrokeColor(m_tint);
    m_target.setFillColor(m_tint);
  }

  void setStrokeColor(const RGBAColor&) override { m_target.setStrokeColor(m_tint); }
  void setFillColor(const RGBAColor&) override { m_target.setFillColor(m_tint); }
  void strokeLine(double x0, double y0, double x1, double y1) override {
    m_target.strokeLine(x0, y0, x1, y1);
  }
  void fillRect(const Rect& r) override { m_target.fillRect(r); }
  void frameRect(const Rect& r) override { m_target.frameRect(r); }
  void drawOvals(std::span<const OvalBox> ovals) override { m_target.drawOvals(ovals); }
  void setPixel(int x, int y, const RGBAColor&) override { m_target.setPixel(x, y, m_tint); }

private:
  Canvas& m_target;
  RGBAColor m_tint;
};
