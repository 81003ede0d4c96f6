#pragma once

#include "StripMapping.h"

#include <utility>

// The stretch of a recording's time that the views of one window show, in ms from its start.
// It never gets shorter than kShortestMS (or the whole length, when that is shorter) and never
// reaches outside 0 ... lengthMS.
class VisibleRange {
public:
  static constexpr double kShortestMS = 20.0;

  // The whole length (ms; at least 0).
  explicit VisibleRange(double lengthMS);

  double startMS() const { return m_startMS; }
  double endMS() const { return m_endMS; }
  double lengthMS() const { return m_lengthMS; }
  double spanMS() const { return m_endMS - m_startMS; }
  bool showsAll() const { return m_startMS == 0.0 && m_endMS == m_lengthMS; }

  // factor < 1 zooms in, > 1 out; the time `aroundMS` stays where it was in the view.
  VisibleRange zoomedBy(double factor, double aroundMS) const;
  // Moved by deltaMS (negative: earlier), keeping its span, stopped at either end.
  VisibleRange scrolledBy(double deltaMS) const;
  // startMS ... endMS in either order, widened about its middle to the shortest span.
  VisibleRange showing(double startMS, double endMS) const;
  VisibleRange all() const { return VisibleRange(m_lengthMS); }

  bool operator==(const VisibleRange&) const = default;

private:
  VisibleRange(double lengthMS, double startMS, double endMS);
  double shortest() const;

  double m_lengthMS = 0.0;
  double m_startMS = 0.0;
  double m_endMS = 0.0;
};

// The strips of a view `widthPx` wide showing `range` of a table of `frames` frames laid over the
// range's length: strip k under x (stripAt) is frame k + 1. At the whole length this is exactly
// frameStrips(widthPx, frames), so that a view showing everything maps as it always has.
StripAxis visibleFrameStrips(double widthPx, int frames, const VisibleRange& range);

// The time axis of a view `widthPx` wide showing `range`: ms to pixels (stripPixel) and back.
StripAxis visibleTimeAxis(double widthPx, const VisibleRange& range);

// The part of something `whole` units long laid over the range's length (a picture's columns,
// an analysis's frames, a channel's ms) that the range shows, as its first and last unit:
// exactly (0, whole) while the range shows all.
std::pair<double, double> visibleShare(double whole, const VisibleRange& range);

// The time (ms) at x in a view `widthPx` wide showing `range`; the range's start without a width.
double visibleTimeAt(double x, double widthPx, const VisibleRange& range);
