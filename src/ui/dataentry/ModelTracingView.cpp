/*
 * Adapts the drawing view to tracing over an analysis by filtering which table values are drawn.
 * Strokes and committed points mark their cells in a record shared with the window's other views,
 * and showsValue consults it whenever the table's own values are switched off.
 */
#include "ModelTracingView.h"

// The analysis under the view shows where a stroke goes; its pointer samples are not drawn.
ParameterDrawingView::Style ModelTracingView::withoutTrace(Style style) {
  style.drawsTrace = false;
  return style;
}

// withoutTrace is static because it runs before the base class is constructed.
ModelTracingView::ModelTracingView(std::shared_ptr<DocumentSession> session,
                                   std::vector<DrawingTrack> tracks, Style style,
                                   std::shared_ptr<TracedCells> traced, QWidget* parent)
    : ParameterDrawingView(std::move(session), std::move(tracks), withoutTrace(style), parent),
      m_traced(std::move(traced)) {}

void ModelTracingView::set_bViewGridData(bool viewGridData) {
  m_bViewGridData = viewGridData;
  update();
}

void ModelTracingView::markEntered(std::int32_t parameter,
                                   const std::vector<std::int32_t>& frames) {
  for (const std::int32_t frame : frames)
    m_traced->mark(frame, parameter);
  update();
}

std::optional<ParameterDrawingView::StrokeRows> ModelTracingView::strokeAtPress() const {
  if (!hasActiveParameter()) return std::nullopt;
  return StrokeRows{activeParameters(), activeParameters()};
}

void ModelTracingView::traced(std::int32_t frame, std::int32_t, QPointF) {
  // One pointer position marks the frame for each active track, whatever value was drawn.
  for (const std::int32_t parameter : activeParameters())
    m_traced->mark(frame, parameter);
}

bool ModelTracingView::showsValue(const DrawingTrack& track, std::int32_t frame,
                                  const FrameValues& values) const {
  // Silence hides a value in both modes. A traced cell holding 0 shows only with the grid data on.
  if (!isAudible(track, values)) return false;
  return m_bViewGridData ||
         (m_traced->contains(frame, track.parameter) && values[track.parameter] > 0);
}

void ModelTracingView::pointsCommitted(std::int32_t parameter,
                                       const std::vector<std::int32_t>& frames) {
  markEntered(parameter, frames);
}
