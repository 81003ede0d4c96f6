#include "ParameterDrawingView.h"

#include "analysis/AnalysisSignal.h"
#include "plot/Canvas.h"
#include "plot/PlotPrimitives.h"
#include "plot/StripMapping.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Frames where a track's amplitude is lower than this are silent, and the track not shown.
constexpr std::int32_t kLowestAudibleAmplitude = 11;
constexpr int kSquareSize = 4;
constexpr double kLabelX = 40.0;
constexpr double kLabelY = 10.0;

std::int16_t toInt16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// A square's box; one far outside the view is kept outside rather than wrapped into it.
Rect squareAt(int x, int y) {
  const int left = std::clamp<int>(x, std::numeric_limits<std::int16_t>::min(),
                                   std::numeric_limits<std::int16_t>::max() - kSquareSize);
  const int top = std::clamp<int>(y, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max() - kSquareSize);
  return {toInt16(top), toInt16(left), toInt16(top + kSquareSize), toInt16(left + kSquareSize)};
}

} // namespace

ParameterDrawingView::ParameterDrawingView(std::shared_ptr<DocumentSession> session,
                                           std::vector<DrawingTrack> tracks, Style style,
                                           QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_tracks(std::move(tracks)),
      m_active(m_tracks.size(), false), m_style(style) {
  // Moves without a button pressed report the pointer's frame to the main table.
  setMouseTracking(true);
  DocumentSession* observed = m_session.get();
  const auto redisplay = [this] { update(); };
  connect(observed, &DocumentSession::cellChanged, this, redisplay);
  connect(observed, &DocumentSession::allCellsChanged, this, redisplay);
  connect(observed, &DocumentSession::tableRebuilt, this, redisplay);
  // A tracing colour chosen in another window of the document.
  connect(observed, &DocumentSession::viewSettingsChanged, this, redisplay);
  // The time grid spans channel 0's length, which a synthesis sets.
  connect(observed, &DocumentSession::channelChanged, this, redisplay);
}

ParameterDrawingView::~ParameterDrawingView() = default;

void ParameterDrawingView::activeParameter(std::string_view name) {
  for (std::size_t i = 0; i < m_tracks.size(); ++i)
    m_active[i] = m_tracks[i].name == name;
  update();
}

bool ParameterDrawingView::hasActiveParameter() const {
  return std::find(m_active.begin(), m_active.end(), true) != m_active.end();
}

std::vector<std::int32_t> ParameterDrawingView::activeParameters() const {
  std::vector<std::int32_t> parameters;
  for (std::size_t i = 0; i < m_tracks.size(); ++i)
    if (m_active[i]) parameters.push_back(m_tracks[i].parameter);
  return parameters;
}

void ParameterDrawingView::setup() {
  update();
}

void ParameterDrawingView::setTracingColor(int entry, const RGBAColor& color) {
  // The session's viewSettingsChanged redraws this view and its siblings.
  session().setTracingColor(entry, color);
}

std::optional<ParameterDrawingView::StrokeRows> ParameterDrawingView::strokeAtPress() const {
  if (!hasActiveParameter()) return std::nullopt;
  return StrokeRows{activeParameters(), activeParameters()};
}

void ParameterDrawingView::traced(std::int32_t, std::int32_t, QPointF) {}

bool ParameterDrawingView::showsValue(const DrawingTrack& track, std::int32_t,
                                      const FrameValues& values) const {
  return isAudible(track, values);
}

void ParameterDrawingView::drawBehindGrids(TextCanvas&, const ImageDrawer&) const {}
void ParameterDrawingView::drawUnderValues(TextCanvas&) const {}
void ParameterDrawingView::drawOverValues(TextCanvas&) const {}

bool ParameterDrawingView::isInside(QPointF at) const {
  return at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height();
}

std::optional<std::int32_t> ParameterDrawingView::frameUnder(double x) const {
  const std::int32_t strips = session().document().getChannel(kCurrentChannel).m_nColumnNum;
  const std::optional<int> strip = stripUnder(frameStrips(width(), strips), x);
  const std::int32_t frames = session().columns().count() - 1;
  if (!strip || *strip < 0 || *strip >= frames) return std::nullopt;
  return *strip + 1;
}

ValueAxis ParameterDrawingView::valueAxis() const {
  return fullScaleValues(height(), m_style.fullScale);
}

std::optional<std::int32_t> ParameterDrawingView::valueUnder(double y) const {
  return valueAt(valueAxis(), y);
}

void ParameterDrawingView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isInside(event->position())) return;
  std::optional<StrokeRows> rows = strokeAtPress();
  if (!rows) return;
  // A stroke whose release went elsewhere (a dialog took the mouse) ends before the next.
  endStroke();
  m_trace.clear();
  m_drawing = session().beginStroke(std::move(rows->drawn), std::move(rows->limited));
}

void ParameterDrawingView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const bool dragging = event->buttons() != Qt::NoButton;
  if ((dragging && !m_drawing) || !isInside(at)) return;
  const std::optional<std::int32_t> frame = frameUnder(at.x());
  if (!frame) return;
  session().selectaColumn(*frame);
  if (!dragging) return;
  const std::optional<std::int32_t> value = valueUnder(at.y());
  if (!value) return;
  m_trace.push_back(at);
  session().drawStroke(*frame, *value);
  traced(*frame, *value, at);
  update();
}

void ParameterDrawingView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) endStroke();
}

void ParameterDrawingView::endStroke() {
  if (!m_drawing) return;
  m_drawing = false;
  m_trace.clear();
  // The stroke's cells are written; the table, the sibling views and this one show them.
  const std::size_t limited = session().endStroke();
  update();
  if (auto* frame = qobject_cast<QMainWindow*>(window()); frame && limited > 0)
    frame->statusBar()->showMessage(
        limited == 1 ? tr("1 drawn value was limited to its parameter's range")
                     : tr("%1 drawn values were limited to their parameters' ranges").arg(limited),
        10000);
}

void ParameterDrawingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  drawRect(canvas, [&](const QImage& image) { painter.drawImage(QPoint(0, 0), image); });
}

void ParameterDrawingView::drawRect(TextCanvas& canvas, const ImageDrawer& drawImage) {
  const MyDocument& document = session().document();
  const Rect bounds{0, 0, toInt16(height()), toInt16(width())};
  canvas.setFillColor(RGBAColor::white());
  canvas.fillRect(bounds);
  canvas.setStrokeColor(RGBAColor::black());
  canvas.frameRect(bounds);
  if (showsOnlyOutline()) return;
  drawBehindGrids(canvas, drawImage);

  // The grids of the model's spectrogram under the views.
  const AnalysisSettings settings = analysisSettings(document, kModelChannel);
  // Labels are placed below the bottom edge, out of sight, unless the view carries them.
  TimeGrids(canvas, bounds, 0, true, 0.0,
            std::trunc(document.getChannel(m_style.timeChannel).m_dLengthMS),
            settings.m_nSpecTimeGrid, m_style.labelsTime, "ms");
  const ValueGrid grid = valueGrid(settings);
  DrawAnyGrid(canvas, bounds, grid.lo, grid.hi, grid.step, 1, true, grid.unit);
  drawUnderValues(canvas);

  if (m_style.drawsTrace) drawTrace(canvas, traceColor(document));
  for (std::size_t i = 0; i < m_tracks.size(); ++i)
    if (!m_style.showsActiveOnly || m_active[i]) drawTrack(canvas, m_tracks[i]);
  drawOverValues(canvas);
}

void ParameterDrawingView::drawTrace(TextCanvas& canvas, const RGBAColor& color) const {
  if (m_trace.empty()) return;
  std::vector<OvalBox> points;
  points.reserve(m_trace.size());
  for (const QPointF& at : m_trace)
    points.push_back({at.x(), at.y(), 1.0, 1.0});
  canvas.setStrokeColor(color);
  canvas.setFillColor(color);
  canvas.drawOvals(points);
}

bool isAudible(const DrawingTrack& track, const FrameValues& values) {
  return !track.audibleWith || values[*track.audibleWith] >= kLowestAudibleAmplitude;
}

void ParameterDrawingView::drawTrack(TextCanvas& canvas, const DrawingTrack& track) const {
  const MyDocument& document = session().document();
  const RGBAColor color =
      track.colorEntry ? document.m_ColorTracing[*track.colorEntry] : RGBAColor::black();
  canvas.setStrokeColor(color);
  canvas.setFillColor(color);
  const StripAxis time = frameStrips(width(), document.getChannel(kCurrentChannel).m_nColumnNum);
  const ValueAxis values = valueAxis();
  const FrameColumns& columns = session().columns();
  std::vector<OvalBox> squares;
  for (std::int32_t frame = 1; frame < columns.count(); ++frame) {
    const FrameValues* cells = columns.values(document, frame);
    if (!cells || !showsValue(track, frame, *cells)) continue;
    const std::optional<int> x = stripPixel(time, frame - 1);
    const std::optional<int> y = valueY(values, (*cells)[track.parameter]);
    if (!x || !y) break;
    canvas.fillRect(squareAt(*x, *y));
    squares.push_back({static_cast<double>(*x), static_cast<double>(*y), kSquareSize, kSquareSize});
  }
  if (!squares.empty()) canvas.drawOvals(squares);
  if (!track.label.empty()) {
    canvas.setFillColor(RGBAColor::black());
    canvas.drawText(std::string(track.label), kLabelX, kLabelY);
  }
}
