#pragma once

#include "plot/Canvas.h"

#include <QColor>

class QPainter;

// The plots' canvas over a QPainter (a widget, a QImage or a pixmap). The painter stays owned
// by the caller and must outlive the canvas; shapes are drawn without antialiasing so that a
// one-pixel line is one pixel, as the plots' pixel arithmetic assumes.
class QtCanvas : public TextCanvas {
public:
  explicit QtCanvas(QPainter& painter);

  void setStrokeColor(const RGBAColor& color) override;
  void setFillColor(const RGBAColor& color) override;
  void strokeLine(double x0, double y0, double x1, double y1) override;
  void fillRect(const Rect& r) override;
  void frameRect(const Rect& r) override;
  void drawOvals(std::span<const OvalBox> ovals) override;
  void setPixel(int x, int y, const RGBAColor& color) override;
  TextSize measureText(const std::string& text) override;
  void drawText(const std::string& text, double x, double y) override;

  static QColor toQColor(const RGBAColor& color);

private:
  QPainter& m_painter;
  QColor m_stroke;
  QColor m_fill;
};
