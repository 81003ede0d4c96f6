/*
 * Derives new ranges by zooming, scrolling and picking a stretch, and maps a range onto the
 * strips, pixels and times of a view. The range functions return a new range and leave this one
 * unchanged, and non-finite input gives back the same range. Each span is limited to the length
 * before its start is clamped, so that the start's upper limit, length minus span, is not below
 * zero.
 */
#include "VisibleRange.h"

#include <algorithm>
#include <cmath>

VisibleRange::VisibleRange(double lengthMS)
    : VisibleRange(std::isfinite(lengthMS) ? std::max(lengthMS, 0.0) : 0.0, 0.0, 0.0) {
  // The end waits until the delegated constructor has stored the cleaned length; a NaN, infinite
  // or negative length gives 0 ... 0.
  m_endMS = m_lengthMS;
}

VisibleRange::VisibleRange(double lengthMS, double startMS, double endMS)
    : m_lengthMS(lengthMS), m_startMS(startMS), m_endMS(endMS) {}

double VisibleRange::shortest() const {
  return std::min(kShortestMS, m_lengthMS);
}

VisibleRange VisibleRange::showing(double startMS, double endMS) const {
  if (!std::isfinite(startMS) || !std::isfinite(endMS)) return *this;
  if (endMS < startMS) std::swap(startMS, endMS);
  const double span = std::clamp(endMS - startMS, shortest(), m_lengthMS);
  const double middle = (startMS + endMS) / 2;
  // With a length of 1000, asking for 100 ... 104 gives span 20 about 102, so 92 ... 112.
  const double start = std::clamp(middle - span / 2, 0.0, m_lengthMS - span);
  // The whole length is kept as it is, so that showsAll() holds exactly.
  if (span == m_lengthMS) return all();
  return {m_lengthMS, start, start + span};
}

VisibleRange VisibleRange::zoomedBy(double factor, double aroundMS) const {
  if (!(factor > 0.0) || !std::isfinite(factor) || !std::isfinite(aroundMS)) return *this;
  const double span = std::clamp(spanMS() * factor, shortest(), m_lengthMS);
  if (span == m_lengthMS) return all();
  const double share = spanMS() > 0.0 ? (aroundMS - m_startMS) / spanMS() : 0.0;
  // From 0 ... 1000, factor 0.5 around 250 gives share 0.25 and span 500, so start 250 - 125 =
  // 125; 250 is still a quarter of the way in.
  const double start = std::clamp(aroundMS - share * span, 0.0, m_lengthMS - span);
  return {m_lengthMS, start, start + span};
}

VisibleRange VisibleRange::scrolledBy(double deltaMS) const {
  if (!std::isfinite(deltaMS) || showsAll()) return *this;
  const double start = std::clamp(m_startMS + deltaMS, 0.0, m_lengthMS - spanMS());
  return {m_lengthMS, start, start + spanMS()};
}

StripAxis visibleFrameStrips(double widthPx, int frames, const VisibleRange& range) {
  // This return also keeps a zero length out of the division below.
  if (range.showsAll() || range.lengthMS() <= 0.0) return frameStrips(widthPx, frames);
  const double framesPerMS = frames / range.lengthMS();
  return {0, widthPx, range.spanMS() * framesPerMS, range.startMS() * framesPerMS};
}

StripAxis visibleTimeAxis(double widthPx, const VisibleRange& range) {
  return {0, widthPx, range.spanMS(), range.startMS()};
}

std::pair<double, double> visibleShare(double whole, const VisibleRange& range) {
  if (range.showsAll() || range.lengthMS() <= 0.0) return {0.0, whole};
  const double perMS = whole / range.lengthMS();
  return {range.startMS() * perMS, range.endMS() * perMS};
}

double visibleTimeAt(double x, double widthPx, const VisibleRange& range) {
  if (!(widthPx > 0.0)) return range.startMS();
  return range.startMS() + x / widthPx * range.spanMS();
}
