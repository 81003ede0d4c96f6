/*
 * Keeps the points being placed on one track and turns presses, drags and deletions into changes
 * of them. A press selects a point by its index and starts a drag, and the selection outlasts the
 * release, so a later deletion still finds it. Hit tests and drawing go through the caller's
 * mapping.
 */
#include "TrackPointEditor.h"

#include "plot/Canvas.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kRingSize = 8.0;

} // namespace

void TrackPointEditor::press(std::int32_t parameter, QPointF at, TrackPoint under,
                             const PixelOf& pixelOf) {
  // Points of another track are left to the caller, which commits them first.
  if (m_parameter != parameter) clear();
  m_parameter = parameter;
  m_selected.reset();
  const std::vector<TrackPoint>& points = m_points.points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::optional<QPointF> drawn = pixelOf(points[i]);
    // The grab area is a square: 6 px across and 6 px up still grabs. The first match in list
    // order wins, even if a later point is nearer.
    if (drawn && std::abs(drawn->x() - at.x()) <= kGrabRadius &&
        std::abs(drawn->y() - at.y()) <= kGrabRadius) {
      m_selected = i;
      break;
    }
  }
  if (!m_selected) m_selected = m_points.place(under);
  m_dragging = true;
}

void TrackPointEditor::drag(TrackPoint under) {
  if (!m_dragging || !m_selected) return;
  // The index is taken anew from the move, so the selection stays on the dragged point if its
  // place changes.
  m_selected = m_points.move(*m_selected, under);
}

bool TrackPointEditor::removeSelected() {
  if (!m_selected || *m_selected >= m_points.points().size()) return false;
  m_points.remove(*m_selected);
  m_selected.reset();
  m_dragging = false;
  return true;
}

void TrackPointEditor::clear() {
  m_points.clear();
  m_selected.reset();
  m_dragging = false;
}

void TrackPointEditor::draw(TextCanvas& canvas, const RGBAColor& color,
                            const PixelOf& pixelOf) const {
  canvas.setStrokeColor(color);
  canvas.setFillColor(RGBAColor::white());
  std::optional<QPointF> previous;
  std::vector<OvalBox> rings;
  for (const TrackPoint& point : m_points.points()) {
    const std::optional<QPointF> at = pixelOf(point);
    if (at && previous) canvas.strokeLine(previous->x(), previous->y(), at->x(), at->y());
    if (at)
      rings.push_back({at->x() - kRingSize / 2, at->y() - kRingSize / 2, kRingSize, kRingSize});
    // Also set when the point has no pixel: with the middle of three unmapped, no line joins the
    // outer two.
    previous = at;
  }
  if (!rings.empty()) canvas.drawOvals(rings);
}
