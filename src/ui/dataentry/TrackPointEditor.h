#pragma once

#include "document/Colors.h"
#include "table/TrackPoints.h"

#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class TextCanvas;

// The points a data-entry view places on one track before they are committed: a press near a
// point grabs it, elsewhere places one, a drag moves the grabbed point and Delete removes it.
// Points are kept by frame and value; the view says where each one is drawn.
class TrackPointEditor {
public:
  // Where a point is drawn in the view (its centre, outside the view when scrolled out of
  // sight), or nothing where it cannot be mapped.
  using PixelOf = std::function<std::optional<QPointF>(TrackPoint)>;

  // A press this close (px, either way) to a point grabs it.
  static constexpr double kGrabRadius = 6.0;

  // The parameter the points are placed on; none before the first.
  std::optional<std::int32_t> parameter() const { return m_parameter; }
  const TrackPoints& points() const { return m_points; }

  // A press at `at` over `under` (the frame and value under the pointer) on `parameter`'s
  // track: grabs the point drawn within the grab radius, or places one at `under`.
  void press(std::int32_t parameter, QPointF at, TrackPoint under, const PixelOf& pixelOf);
  // The grabbed point follows the pointer to `under`.
  void drag(TrackPoint under);
  void release() { m_dragging = false; }
  // Removes the point last pressed; false without one.
  bool removeSelected();
  void clear();

  // The straight lines between neighbouring points and a ring at each point, in `color`.
  void draw(TextCanvas& canvas, const RGBAColor& color, const PixelOf& pixelOf) const;

private:
  std::optional<std::int32_t> m_parameter;
  TrackPoints m_points;
  std::optional<std::size_t> m_selected;
  bool m_dragging = false;
};
