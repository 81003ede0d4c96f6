/*
 * Paints one tier over the shared visible range and turns a left click into a selection. The
 * click's x position becomes a time, the time an interval, and the interval goes back into the
 * shared range, whose change then schedules the repaint.
 */
#include "AnnotationStrip.h"

#include "BlankView.h"
#include "plot/TimeStrips.h"
#include "ui/common/SharedTimeRange.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QMouseEvent>
#include <QPainter>

AnnotationStrip::AnnotationStrip(AnnotationTier tier, std::shared_ptr<SharedTimeRange> range,
                                 QWidget* parent)
    : QWidget(parent), m_tier(std::move(tier)), m_range(std::move(range)) {
  connect(m_range.get(), &SharedTimeRange::visibleChanged, this, [this] { update(); });
}

void AnnotationStrip::drawStrip(TextCanvas& canvas) const {
  const Rect bounds = drawBlankView(canvas, width(), height());
  DrawAnnotationTier(canvas, m_tier, bounds, m_range->visible());
}

void AnnotationStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  drawStrip(canvas);
}

void AnnotationStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const VisibleRange& visible = m_range->visible();
  const std::optional<TimeSpanMS> span =
      intervalAt(m_tier, visibleTimeAt(event->position().x(), width(), visible));
  // Where no interval is found, the selection and the range stay as they were.
  if (!span) return;
  m_range->select(*span);
  m_range->show(visible.showing(span->startMS, span->endMS));
}
