#pragma once

#include "ParameterDrawingView.h"
#include "TracedCells.h"

#include <memory>

// A view of the trace-over-model window: a drawing view over an analysis of the model whose
// strokes keep the values they leave within their parameters' ranges. Its display mode shows
// either all of the table's values (the grid data), or only those traced or entered in this
// window since the mode was set, and of those only the ones above 0. The window's three views
// share one record of the cells traced or entered.
class ModelTracingView : public ParameterDrawingView {
  Q_OBJECT

public:
  // The display mode, true for the table's values; it shows from the next redisplay on.
  void set_bViewGridData(bool viewGridData);
  bool _bViewGridData() const { return m_bViewGridData; }

protected:
  ModelTracingView(std::shared_ptr<DocumentSession> session, std::vector<DrawingTrack> tracks,
                   Style style, std::shared_ptr<TracedCells> traced, QWidget* parent);

  TracedCells& tracedCells() const { return *m_traced; }
  // Records that these frames of `parameter` were entered in this window.
  void markEntered(std::int32_t parameter, const std::vector<std::int32_t>& frames);

  // The active tracks draw and are limited to their ranges when the stroke ends.
  std::optional<StrokeRows> strokeAtPress() const override;
  void traced(std::int32_t frame, std::int32_t value, QPointF at) override;
  bool showsValue(const DrawingTrack& track, std::int32_t frame,
                  const FrameValues& values) const override;
  void pointsCommitted(std::int32_t parameter, const std::vector<std::int32_t>& frames) override;

private:
  static Style withoutTrace(Style style);

  std::shared_ptr<TracedCells> m_traced;
  bool m_bViewGridData = true;
};
