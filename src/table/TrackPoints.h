#pragma once

#include "TableUpdate.h"
#include "document/MyDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A point placed on one parameter's track: a frame (1 ... N, in time order) and a value in the
// parameter's unit.
struct TrackPoint {
  std::int32_t frame = 0;
  std::int32_t value = 0;
  bool operator==(const TrackPoint&) const = default;
};

// The points of a track being edited point by point, in frame order, at most one a frame. The
// frames between neighbouring points follow the straight line between them, as the table's
// interpolation between anchors draws it.
class TrackPoints {
public:
  const std::vector<TrackPoint>& points() const { return m_points; }
  bool empty() const { return m_points.empty(); }

  // Places a point; one already at that frame takes the new value. Returns its index.
  std::size_t place(TrackPoint point);
  // Moves point `index` to `point` (a point already at the new frame gives way); returns the
  // moved point's new index, or nothing for an index that is not a point.
  std::optional<std::size_t> move(std::size_t index, TrackPoint point);
  void remove(std::size_t index);
  void clear() { m_points.clear(); }

  // The value of every frame from the first point to the last, in frame order.
  std::vector<TrackPoint> line() const;

private:
  std::vector<TrackPoint> m_points;
};

// Writes the points of `parameter`'s track into the table as one edit: each point kept within
// its cell's range, the frames between them on the lines between, and the row's anchors from
// the first point to the last made exactly the points. One undo step; fewer than one point
// changes nothing. Throws VeltranoError for a parameter outside 0 ... 47.
TableUpdate commitTrackPoints(MyDocument& document, std::int32_t parameter,
                              const TrackPoints& points);
