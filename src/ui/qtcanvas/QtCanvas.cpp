/*
 * Carries out the plots' drawing calls on a QPainter, with a stroke and a fill colour that stay
 * set until changed. Lines, frames and oval outlines use the stroke; filled rectangles, oval
 * interiors and text use the fill; setPixel() brings its own colour and leaves both alone.
 */
#include "QtCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

QtCanvas::QtCanvas(QPainter& painter) : m_painter(painter), m_stroke(Qt::black), m_fill(Qt::black) {
  m_painter.setRenderHint(QPainter::Antialiasing, false);
}

QColor QtCanvas::toQColor(const RGBAColor& color) {
  return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                          static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

void QtCanvas::setStrokeColor(const RGBAColor& color) {
  m_stroke = toQColor(color);
}

void QtCanvas::setFillColor(const RGBAColor& color) {
  m_fill = toQColor(color);
}

void QtCanvas::strokeLine(double x0, double y0, double x1, double y1) {
  m_painter.setPen(QPen(m_stroke, 1));
  m_painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

void QtCanvas::fillRect(const Rect& r) {
  // The right and bottom edges are exclusive: left 2 and right 5 fill the three pixels 2, 3 and 4.
  m_painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), m_fill);
}

void QtCanvas::frameRect(const Rect& r) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Without this test an empty rectangle would still get one-pixel edges.
  if (width <= 0 || height <= 0) return;
  m_painter.fillRect(QRect(r.left, r.top, width, 1), m_stroke);
  m_painter.fillRect(QRect(r.left, r.bottom - 1, width, 1), m_stroke);
  m_painter.fillRect(QRect(r.left, r.top, 1, height), m_stroke);
  m_painter.fillRect(QRect(r.right - 1, r.top, 1, height), m_stroke);
}

void QtCanvas::drawOvals(std::span<const OvalBox> ovals) {
  QPainterPath path;
  for (const OvalBox& oval : ovals)
    path.addEllipse(QRectF(oval.x, oval.y, oval.width, oval.height));
  // The outline goes first, so the fill then covers its inner half.
  m_painter.strokePath(path, QPen(m_stroke, 1));
  m_painter.fillPath(path, m_fill);
}

void QtCanvas::setPixel(int x, int y, const RGBAColor& color) {
  m_painter.fillRect(QRect(x, y, 1, 1), toQColor(color));
}

TextSize QtCanvas::measureText(const std::string& text) {
  const QFontMetricsF metrics(m_painter.font());
  return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void QtCanvas::drawText(const std::string& text, double x, double y) {
  const TextSize size = measureText(text);
  // Text takes the fill colour, though QPainter draws it with the pen. That is why strokeLine()
  // sets its pen anew each time.
  m_painter.setPen(m_fill);
  m_painter.drawText(QRectF(x, y, size.width, size.height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(text));
}
