/*
 * Keeps a frame-sorted list of points and turns it into table cells. Both the editing calls and
 * the commit add points through place(), so order and uniqueness by frame rest on its binary
 * search. line() expands the list to one entry per frame, and commitTrackPoints() clamps a copy of
 * the points, expands that copy and writes it with its anchors.
 */
#include "TrackPoints.h"

#include "TableInterpolation.h"
#include "TableRows.h"

#include <algorithm>

namespace {

bool before(const TrackPoint& a, const TrackPoint& b) {
  return a.frame < b.frame;
}

} // namespace

std::size_t TrackPoints::place(TrackPoint point) {
  // Finds the first point at or after the frame: with points at 3 and 7, frame 5 is inserted at
  // index 1, while frame 7 only changes its value.
  const auto at = std::lower_bound(m_points.begin(), m_points.end(), point, before);
  if (at != m_points.end() && at->frame == point.frame) {
    at->value = point.value;
    return static_cast<std::size_t>(at - m_points.begin());
  }
  const auto placed = m_points.insert(at, point);
  return static_cast<std::size_t>(placed - m_points.begin());
}

std::optional<std::size_t> TrackPoints::move(std::size_t index, TrackPoint point) {
  if (index >= m_points.size()) return std::nullopt;
  // Erased first, so the returned index no longer counts the old place: moving index 0 of frames
  // 3, 7, 9 to frame 8 returns 1.
  m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
  return place(point);
}

void TrackPoints::remove(std::size_t index) {
  if (index < m_points.size())
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<TrackPoint> TrackPoints::line() const {
  std::vector<TrackPoint> frames;
  if (m_points.empty()) return frames;
  frames.push_back(m_points.front());
  for (std::size_t k = 1; k < m_points.size(); ++k) {
    const TrackPoint& a = m_points[k - 1];
    const TrackPoint& b = m_points[k];
    const std::vector<std::int32_t> between =
        valuesBetween(a.value, b.value, static_cast<std::size_t>(b.frame - a.frame));
    for (std::size_t i = 0; i < between.size(); ++i)
      frames.push_back({a.frame + 1 + static_cast<std::int32_t>(i), between[i]});
    frames.push_back(b);
  }
  return frames;
}

TableUpdate commitTrackPoints(MyDocument& document, std::int32_t parameter,
                              const TrackPoints& points) {
  requireParameterRow(parameter);
  if (points.empty()) return {};
  TableRows rows(document);
  FrameTable& table = rows.table();
  const std::vector<CellAddress> cells = rows.rowCellsArray(parameter);
  const auto cellOf = [&](std::int32_t frame) -> std::optional<CellAddress> {
    if (frame < 1 || frame > static_cast<std::int32_t>(cells.size())) return std::nullopt;
    return cells[static_cast<std::size_t>(frame - 1)];
  };
  // The points within range first, so that the lines between them stay within it too.
  TrackPoints limited;
  for (const TrackPoint& point : points.points()) {
    const std::optional<CellAddress> cell = cellOf(point.frame);
    if (!cell) continue;
    const CellRow& range = table.row(*cell);
    // The maximum is applied before the minimum, so the minimum wins if the limits cross.
    limited.place(
        {point.frame, std::max(range._nMinValue, std::min(point.value, range._nMaxValue))});
  }
  if (limited.empty()) return {};

  // Saved only once there is something to write, so an edit without a point in the table leaves no
  // undo step.
  document.saveUndo();
  const std::int32_t first = limited.points().front().frame;
  const std::int32_t last = limited.points().back().frame;
  // Old anchors in the span go first. Both ends passed cellOf(), so every frame between them has a
  // cell.
  for (std::int32_t frame = first; frame <= last; ++frame)
    table.setAnchor(*cellOf(frame), 0);
  for (const TrackPoint& point : limited.line())
    table.setValue(*cellOf(point.frame), point.value);
  for (const TrackPoint& point : limited.points())
    table.setAnchor(*cellOf(point.frame), 1);
  document.updateChangeCount(MyDocument::Change::Done);
  return {.view = TableUpdate::View::Reload, .synthesize = true};
}
