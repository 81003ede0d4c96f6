/*
 * Keeps the range and the selection that several views follow through signals. The zooms all end
 * in show(), which ignores an equal range, so a view may hand back the range it was just told of
 * without starting a loop.
 */
#include "SharedTimeRange.h"

#include <algorithm>
#include <utility>

SharedTimeRange::SharedTimeRange(double lengthMS, QObject* parent)
    : QObject(parent), m_visible(lengthMS) {}

void SharedTimeRange::show(const VisibleRange& range) {
  if (range == m_visible) return;
  m_visible = range;
  emit visibleChanged();
}

void SharedTimeRange::setLength(double lengthMS) {
  if (VisibleRange(lengthMS).lengthMS() == m_visible.lengthMS()) return;
  // Dropped while the old length still stands, so slots of selectionChanged() see the old range.
  select(std::nullopt);
  m_visible = VisibleRange(lengthMS);
  emit visibleChanged();
}

void SharedTimeRange::zoomBy(double factor) {
  const double middle = (m_visible.startMS() + m_visible.endMS()) / 2;
  show(m_visible.zoomedBy(factor, m_pointerMS.value_or(middle)));
}

void SharedTimeRange::zoomIn() {
  zoomBy(kZoomStep);
}

void SharedTimeRange::zoomOut() {
  zoomBy(1.0 / kZoomStep);
}

void SharedTimeRange::zoomToSelection() {
  if (m_selection) show(m_visible.showing(m_selection->startMS, m_selection->endMS));
}

void SharedTimeRange::select(std::optional<TimeSpanMS> span) {
  if (span) {
    const double length = m_visible.lengthMS();
    if (span->endMS < span->startMS) std::swap(span->startMS, span->endMS);
    span->startMS = std::clamp(span->startMS, 0.0, length);
    span->endMS = std::clamp(span->endMS, 0.0, length);
    // A span wholly outside collapses: with a length of 1000, 1200 to 1500 clamps to 1000 to 1000
    // and counts as none.
    if (span->startMS == span->endMS) span.reset();
  }
  if (span == m_selection) return;
  m_selection = span;
  emit selectionChanged();
}
