#pragma once

#include "plot/TimeStrips.h"
#include "plot/VisibleRange.h"

#include <QObject>
#include <optional>

// The visible time range and the time selection that the views of one window share (ms from
// the start of what they show), and where the pointer last was over them. Each change is
// announced once, and only when something changed.
class SharedTimeRange : public QObject {
  Q_OBJECT

public:
  // Zooming in by a step shows this share of the span; zooming out the inverse.
  static constexpr double kZoomStep = 0.5;

  explicit SharedTimeRange(double lengthMS, QObject* parent = nullptr);

  const VisibleRange& visible() const { return m_visible; }
  void show(const VisibleRange& range);
  // A new whole length (ms): everything is shown again and the selection dropped; the same
  // length keeps both.
  void setLength(double lengthMS);

  // The time under the pointer over one of the views (ms), or none once it left them.
  void setPointer(std::optional<double> timeMS) { m_pointerMS = timeMS; }

  // One zoom step about the pointer's time, or the middle of the view without a pointer.
  void zoomIn();
  void zoomOut();
  // Shows the selection (widened to the shortest span); nothing without one.
  void zoomToSelection();
  void showAll() { show(m_visible.all()); }

  const std::optional<TimeSpanMS>& selection() const { return m_selection; }
  // Selects start ... end (either order; kept within the length); none clears it.
  void select(std::optional<TimeSpanMS> span);

signals:
  void visibleChanged();
  void selectionChanged();

private:
  void zoomBy(double factor);

  VisibleRange m_visible;
  std::optional<TimeSpanMS> m_selection;
  std::optional<double> m_pointerMS;
};
