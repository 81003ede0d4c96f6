/*
 * Draws the table's parameter tracks over time and value grids and turns mouse input into edits of
 * the session's document. A press starts one of three drags: a time selection, a point edit or a
 * freehand stroke. Moves feed that drag, and the release ends it. Strokes write cells through the
 * session as the pointer moves, while placed points wait in an editor until commitPoints writes
 * them in one edit. Changes come back as session signals that request a repaint, and the time
 * range shared with sibling views decides which part is visible. Subclasses hook into the strokes
 * and the drawing layers.
 */
#include "ParameterDrawingView.h"

#include "BlankView.h"
#include "analysis/AnalysisSignal.h"
#include "plot/Canvas.h"
#include "plot/PlotPrimitives.h"
#include "plot/StripMapping.h"
#include "plot/VisibleRange.h"
#include "table/TrackPoints.h"
#include "ui/common/SharedTimeRange.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QWheelEvent>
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
// One notch of the wheel scrolls a tenth of the visible span.
constexpr double kScrollShare = 0.1;
// Qt reports wheel turns in eighths of a degree, so the usual notch of 15 degrees arrives as 120.
constexpr double kDegreesPerNotch = 120.0;
// The selection's band: a light blue the grids and tracks show through.
constexpr RGBAColor kSelectionTint = {0.55, 0.7, 1.0, 0.3};

// Limits the value before narrowing it, since a plain cast would wrap: 40000 becomes 32767 instead
// of a negative coordinate.
std::int16_t toInt16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// A square's box; one far outside the view is kept outside rather than wrapped into it.
Rect squareAt(int x, int y) {
  // The upper limit leaves room for the square's size, so the far edge still fits in 16 bits: x =
  // 40000 gives left 32763 and right 32767, still 4 wide.
  const int left = std::clamp<int>(x, std::numeric_limits<std::int16_t>::min(),
                                   std::numeric_limits<std::int16_t>::max() - kSquareSize);
  const int top = std::clamp<int>(y, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max() - kSquareSize);
  return {toInt16(top), toInt16(left), toInt16(top + kSquareSize), toInt16(left + kSquareSize)};
}

} // namespace

// m_active takes its length from the member m_tracks, since the argument has been moved away, so
// m_tracks must be declared before it. The two lists run in parallel, one flag for each track.
ParameterDrawingView::ParameterDrawingView(std::shared_ptr<DocumentSession> session,
                                           std::vector<DrawingTrack> tracks, Style style,
                                           QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_tracks(std::move(tracks)),
      m_active(m_tracks.size(), false), m_style(style) {
  // Moves without a button pressed report the pointer's frame to the main table.
  setMouseTracking(true);
  DocumentSession* observed = m_session.get();
  // update() only schedules a paint, and Qt merges repeated requests, so a burst of changed cells
  // does not cost one redraw each.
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
  // Points placed on the track that stops being active are kept.
  commitPoints();
  // A name that no track carries leaves every track inactive, after which a press starts no
  // stroke.
  for (std::size_t i = 0; i < m_tracks.size(); ++i)
    m_active[i] = m_tracks[i].name == name;
  update();
}

bool ParameterDrawingView::hasActiveParameter() const {
  return std::find(m_active.begin(), m_active.end(), true) != m_active.end();
}

// The result follows the order of the tracks, and pressPoint relies on that when it takes the
// first one as the track to edit.
std::vector<std::int32_t> ParameterDrawingView::activeParameters() const {
  std::vector<std::int32_t> parameters;
  for (std::size_t i = 0; i < m_tracks.size(); ++i)
    if (m_active[i]) parameters.push_back(m_tracks[i].parameter);
  return parameters;
}

void ParameterDrawingView::setup() {
  update();
}

void ParameterDrawingView::shareTimeRange(std::shared_ptr<SharedTimeRange> range) {
  // The old range may live on in sibling views, so its signals must be cut off here or it would go
  // on redrawing this view. Passing null returns the view to showing the whole table.
  if (m_timeRange) disconnect(m_timeRange.get(), nullptr, this, nullptr);
  m_timeRange = std::move(range);
  if (m_timeRange) {
    const auto redisplay = [this] { update(); };
    connect(m_timeRange.get(), &SharedTimeRange::visibleChanged, this, redisplay);
    connect(m_timeRange.get(), &SharedTimeRange::selectionChanged, this, redisplay);
  }
  update();
}

VisibleRange ParameterDrawingView::visibleRange() const {
  if (m_timeRange) return m_timeRange->visible();
  return VisibleRange(tableLengthMS(session().document()));
}

double tableLengthMS(const MyDocument& document) {
  const Channels& channel = document.getChannel(kCurrentChannel);
  // The conversion comes before the multiplication, so the product is formed in floating point and
  // cannot overflow an integer. With 100 columns at 5 ms the length is 500 ms.
  return static_cast<double>(channel.m_nColumnNum) * channel.m_nUpdateIntervalMS;
}

void ParameterDrawingView::setTracingColor(int entry, const RGBAColor& color) {
  // The session's viewSettingsChanged redraws this view and its siblings.
  session().setTracingColor(entry, color);
}

// Returning nothing refuses the stroke. By default the rows drawn are also the ones limited to
// their ranges at the end.
std::optional<ParameterDrawingView::StrokeRows> ParameterDrawingView::strokeAtPress() const {
  if (!hasActiveParameter()) return std::nullopt;
  return StrokeRows{activeParameters(), activeParameters()};
}

void ParameterDrawingView::traced(std::int32_t, std::int32_t, QPointF) {}
QString ParameterDrawingView::readoutBeyond(QPointF) const {
  return {};
}

QString ParameterDrawingView::readoutAt(QPointF at) const {
  // Frame and value are looked up separately, and each is left out of the text when the pointer is
  // beyond the data, while the time is always given.
  const std::optional<std::int32_t> frame = frameUnder(at.x());
  const std::optional<std::int32_t> value = valueUnder(at.y());
  const double timeMS = visibleTimeAt(at.x(), width(), visibleRange());
  QString readout = QStringLiteral("%1 ms").arg(std::lround(timeMS));
  if (frame) readout += QStringLiteral("   frame %1").arg(*frame);
  if (value) {
    // The floor of 1 prevents a division by zero. With 10 units per readout a value of 655 reads
    // 65.5; with 1 it is shown without decimals.
    const int per = std::max(1, m_style.unitsPerReadout);
    readout += QStringLiteral("   %1 %2")
                   .arg(QString::number(static_cast<double>(*value) / per, 'f', per > 1 ? 1 : 0),
                        QString::fromLatin1(m_style.unit));
  }
  return readout + readoutBeyond(at);
}
void ParameterDrawingView::pointsCommitted(std::int32_t, const std::vector<std::int32_t>&) {}

void ParameterDrawingView::setPointsMode(bool on) {
  if (on == m_pointsMode) return;
  // Points are drawn only in points mode, so those still waiting are written before the mode ends
  // rather than being left unseen in the editor.
  if (!on) commitPoints();
  m_pointsMode = on;
  // Delete reaches the view that was last clicked.
  setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
  update();
}

void ParameterDrawingView::commitPoints() {
  const std::optional<std::int32_t> parameter = m_pointEditor.parameter();
  if (!parameter || m_pointEditor.points().empty()) return;
  // The points are copied because clear() empties the editor before the edit runs. Redraws caused
  // by the edit then show the table's new values without the placed points on top.
  const TrackPoints points = m_pointEditor.points();
  m_pointEditor.clear();
  const bool written = session().edit(
      [&](MyDocument& document) { return commitTrackPoints(document, *parameter, points); });
  // Only an edit that took effect is reported. ModelTracingView uses these frames to mark the
  // cells as entered, which keeps them visible when the grid data is off.
  if (written) {
    std::vector<std::int32_t> frames;
    for (const TrackPoint& point : points.line())
      frames.push_back(point.frame);
    pointsCommitted(*parameter, frames);
  }
  update();
}

std::optional<QPointF> ParameterDrawingView::pixelOfPoint(TrackPoint point) const {
  const StripAxis time = visibleFrameStrips(
      width(), session().document().getChannel(kCurrentChannel).m_nColumnNum, visibleRange());
  // Frames count from 1 and strips from 0, so frame 1 lies in strip 0.
  const std::optional<int> x = stripPixel(time, point.frame - 1);
  const std::optional<int> y = valueY(valueAxis(), point.value);
  if (!x || !y) return std::nullopt;
  // The strip and value pixels give the corner from which drawTrack draws its square; half the
  // square's size moves the point to the centre, so that clicks are matched against what the user
  // sees.
  return QPointF(*x + kSquareSize / 2.0, *y + kSquareSize / 2.0);
}

bool ParameterDrawingView::pressPoint(QPointF at) {
  // False means that the press is free to start a stroke. In points mode the answer is true even
  // when no track is active or the press misses the data, so that a stray click never draws
  // freehand.
  if (!m_pointsMode) return false;
  const std::vector<std::int32_t> active = activeParameters();
  const std::optional<std::int32_t> frame = frameUnder(at.x());
  const std::optional<std::int32_t> value = valueUnder(at.y());
  if (!active.empty() && frame && value) {
    m_pointEditor.press(active.front(), at, {*frame, *value},
                        [this](TrackPoint point) { return pixelOfPoint(point); });
    update();
  }
  return true;
}

void ParameterDrawingView::keyPressEvent(QKeyEvent* event) {
  const bool deletes = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
  // The key is consumed only if a point was really removed; otherwise it goes to the base class
  // and can still reach a parent widget.
  if (m_pointsMode && deletes && m_pointEditor.removeSelected()) {
    update();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool ParameterDrawingView::showsValue(const DrawingTrack& track, std::int32_t,
                                      const FrameValues& values) const {
  return isAudible(track, values);
}

void ParameterDrawingView::drawBehindGrids(TextCanvas&, const ImageDrawer&) const {}
void ParameterDrawingView::drawUnderValues(TextCanvas&) const {}
void ParameterDrawingView::drawOverValues(TextCanvas&) const {}

bool ParameterDrawingView::isInside(QPointF at) const {
  // The right and lower edges are excluded: in a view 700 wide, x = 699 is inside and x = 700 is
  // not.
  return at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height();
}

std::optional<std::int32_t> ParameterDrawingView::frameUnder(double x) const {
  const std::int32_t strips = session().document().getChannel(kCurrentChannel).m_nColumnNum;
  const std::optional<int> strip = stripAt(visibleFrameStrips(width(), strips, visibleRange()), x);
  // Column 0 of the table is not a frame, so a count of 101 means frames 1 ... 100. The strips are
  // counted from the channel instead, which may have more columns than the table, hence the upper
  // check: strip 99 gives frame 100 and strip 100 gives none.
  const std::int32_t frames = session().columns().count() - 1;
  if (!strip || *strip < 0 || *strip >= frames) return std::nullopt;
  return *strip + 1;
}

ValueAxis ParameterDrawingView::valueAxis() const {
  // Reading the pointer and drawing the squares go through this same axis, so a drawn value
  // appears where the pointer was.
  return fullScaleValues(height(), m_style.fullScale);
}

std::optional<std::int32_t> ParameterDrawingView::valueUnder(double y) const {
  return valueAt(valueAxis(), y);
}

void ParameterDrawingView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isInside(event->position())) return;
  // Shift is tested before anything else, so a selection can be made in points mode too. The old
  // selection is dropped at the press, which makes a Shift-click without a drag clear it.
  if (m_timeRange && (event->modifiers() & Qt::ShiftModifier)) {
    m_selectingFromMS = visibleTimeAt(event->position().x(), width(), visibleRange());
    m_timeRange->select(std::nullopt);
    return;
  }
  if (pressPoint(event->position())) return;
  std::optional<StrokeRows> rows = strokeAtPress();
  if (!rows) return;
  // A stroke whose release went elsewhere (a dialog took the mouse) ends before the next.
  endStroke();
  m_trace.clear();
  // The press itself writes no value; the first move does. If the session refuses the stroke,
  // m_drawing stays false and the following moves are ignored until the button is released.
  m_drawing = session().beginStroke(std::move(rows->drawn), std::move(rows->limited));
}

void ParameterDrawingView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const bool dragging = event->buttons() != Qt::NoButton;
  // The shared range is told the time under the pointer so that zooming from the menu can centre
  // on it; outside the view there is none.
  if (m_timeRange)
    m_timeRange->setPointer(isInside(at)
                                ? std::optional(visibleTimeAt(at.x(), width(), visibleRange()))
                                : std::nullopt);
  if (dragging && m_selectingFromMS) {
    // Qt keeps sending moves to the pressed view when the pointer leaves it, so x is held within
    // the view and a drag past the edge selects up to that edge.
    const double atMS =
        visibleTimeAt(std::clamp<double>(at.x(), 0, width()), width(), visibleRange());
    m_timeRange->select(TimeSpanMS{*m_selectingFromMS, atMS});
    return;
  }
  if (dragging && m_pointsMode) {
    // The limit is width() - 1 because x = width() already lies past the last visible strip. A
    // point dragged out of the view therefore follows along its edge instead of stopping.
    const std::optional<std::int32_t> frame =
        frameUnder(std::clamp<double>(at.x(), 0, width() - 1));
    const std::optional<std::int32_t> value = valueUnder(std::clamp<double>(at.y(), 0, height()));
    if (frame && value) m_pointEditor.drag({*frame, *value});
    update();
    return;
  }
  if (isInside(at)) emit pointerRead(readoutAt(at));
  // A drag that began no stroke has no effect from here on, while a move without a button goes on
  // to select the column under the pointer.
  if ((dragging && !m_drawing) || !isInside(at)) return;
  const std::optional<std::int32_t> frame = frameUnder(at.x());
  if (!frame) return;
  session().selectaColumn(*frame);
  if (!dragging) return;
  const std::optional<std::int32_t> value = valueUnder(at.y());
  if (!value) return;
  m_trace.push_back(at);
  session().drawStroke(*frame, *value);
  // The hook runs after the value has gone to the session and before the repaint is requested, so
  // a subclass can record the cell in time for it to be drawn.
  traced(*frame, *value, at);
  update();
}

void ParameterDrawingView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The release does not ask which kind of drag was under way but ends all of them; endStroke
  // returns at once when no stroke is open.
  m_selectingFromMS.reset();
  m_pointEditor.release();
  endStroke();
}

void ParameterDrawingView::wheelEvent(QWheelEvent* event) {
  // Without a shared range there is nothing to scroll, so the event is left to the base class.
  if (!m_timeRange) {
    QWidget::wheelEvent(event);
    return;
  }
  const QPoint delta = event->angleDelta();
  // The vertical turn wins and the horizontal one is used only when it is zero. Fine-grained
  // devices send fractions, so a delta of 60 counts as half a notch.
  const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / kDegreesPerNotch;
  const VisibleRange visible = visibleRange();
  if (event->modifiers() & Qt::ControlModifier) {
    const double around = visibleTimeAt(event->position().x(), width(), visible);
    // The step is raised to the number of notches, so two notches apply it twice and turning back
    // by the same amount gives the inverse factor. The time under the pointer is the centre of the
    // zoom.
    m_timeRange->show(visible.zoomedBy(std::pow(SharedTimeRange::kZoomStep, notches), around));
  } else {
    // Turning the wheel away from the user moves on to later times.
    m_timeRange->show(visible.scrolledBy(-notches * kScrollShare * visible.spanMS()));
  }
  event->accept();
}

void ParameterDrawingView::leaveEvent(QEvent* event) {
  // With the pointer gone, zooming from the menu falls back to the middle of the visible range.
  if (m_timeRange) m_timeRange->setPointer(std::nullopt);
  QWidget::leaveEvent(event);
}

void ParameterDrawingView::endStroke() {
  if (!m_drawing) return;
  // The flag is cleared before the session is called, so if this function is entered again from
  // there it finds no stroke to end twice.
  m_drawing = false;
  m_trace.clear();
  // The stroke's cells are written; the table, the sibling views and this one show them.
  const std::size_t limited = session().endStroke();
  update();
  // The message stays for ten seconds. A view that is not inside a main window has no status bar
  // to use, and the limiting then goes unannounced.
  if (auto* frame = qobject_cast<QMainWindow*>(window()); frame && limited > 0)
    frame->statusBar()->showMessage(
        limited == 1 ? tr("1 drawn value was limited to its parameter's range")
                     : tr("%1 drawn values were limited to their parameters' ranges").arg(limited),
        10000);
}

void ParameterDrawingView::paintEvent(QPaintEvent*) {
  // The painter must be declared before the canvas that refers to it. Images reach it through a
  // callback, because the drawing code otherwise sees only a TextCanvas.
  QPainter painter(this);
  QtCanvas canvas(painter);
  drawRect(canvas, [&](const QImage& image) { painter.drawImage(QPoint(0, 0), image); });
}

// The order of the calls is the stacking order: each layer covers those before it. The selection
// comes before the grids and tracks so that its band lies beneath them, and the placed points come
// after the tracks so that they stay visible on top of the values they will replace.
void ParameterDrawingView::drawRect(TextCanvas& canvas, const ImageDrawer& drawImage) {
  const MyDocument& document = session().document();
  const Rect bounds = drawBlankView(canvas, width(), height());
  if (showsOnlyOutline()) return;
  drawBehindGrids(canvas, drawImage);
  drawSelection(canvas);

  // The grids of the model's spectrogram under the views.
  const AnalysisSettings settings = analysisSettings(document, kModelChannel);
  // Labels are placed below the bottom edge, out of sight, unless the view carries them.
  const auto [firstMS, lastMS] = visibleShare(
      std::trunc(document.getChannel(m_style.timeChannel).m_dLengthMS), visibleRange());
  // A zoomed view labels the times it shows, not the times from its left edge.
  TimeGrids(canvas, bounds, 0, true, firstMS, lastMS, settings.m_nSpecTimeGrid, m_style.labelsTime,
            "ms", !visibleRange().showsAll());
  const ValueGrid grid = valueGrid(settings);
  DrawAnyGrid(canvas, bounds, grid.lo, grid.hi, grid.step, 1, true, grid.unit);
  drawUnderValues(canvas);

  if (m_style.drawsTrace) drawTrace(canvas, traceColor(document));
  for (std::size_t i = 0; i < m_tracks.size(); ++i)
    if (!m_style.showsActiveOnly || m_active[i]) drawTrack(canvas, m_tracks[i]);
  if (m_pointsMode)
    m_pointEditor.draw(canvas, traceColor(document),
                       [this](TrackPoint point) { return pixelOfPoint(point); });
  drawOverValues(canvas);
}

void ParameterDrawingView::drawTrace(TextCanvas& canvas, const RGBAColor& color) const {
  if (m_trace.empty()) return;
  std::vector<OvalBox> points;
  points.reserve(m_trace.size());
  // The dots mark the raw pointer positions and not the cells' values. The list is emptied when
  // the stroke ends, so they are seen only while drawing.
  for (const QPointF& at : m_trace)
    points.push_back({at.x(), at.y(), 1.0, 1.0});
  canvas.setStrokeColor(color);
  canvas.setFillColor(color);
  canvas.drawOvals(points);
}

void ParameterDrawingView::drawSelection(TextCanvas& canvas) const {
  if (!m_timeRange || !m_timeRange->selection()) return;
  const StripAxis time = visibleTimeAxis(width(), visibleRange());
  const std::optional<int> left = stripPixel(time, m_timeRange->selection()->startMS);
  const std::optional<int> right = stripPixel(time, m_timeRange->selection()->endMS);
  if (!left || !right) return;
  // Cutting both ends to the view handles a selection that is partly scrolled away: in a view 700
  // wide, pixels -50 ... 200 become 0 ... 200. One wholly to the left becomes 0 ... 0 and is not
  // drawn.
  const int from = std::clamp(*left, 0, width());
  const int to = std::clamp(*right, 0, width());
  if (from >= to) return;
  canvas.setFillColor(kSelectionTint);
  canvas.fillRect({0, toInt16(from), toInt16(height()), toInt16(to)});
}

bool isAudible(const DrawingTrack& track, const FrameValues& values) {
  // A track without a controlling amplitude is always heard. Otherwise an amplitude of 10 hides
  // the track in that frame and 11 shows it.
  return !track.audibleWith || values[*track.audibleWith] >= kLowestAudibleAmplitude;
}

void ParameterDrawingView::drawTrack(TextCanvas& canvas, const DrawingTrack& track) const {
  const MyDocument& document = session().document();
  const RGBAColor color =
      track.colorEntry ? document.m_ColorTracing[*track.colorEntry] : RGBAColor::black();
  canvas.setStrokeColor(color);
  canvas.setFillColor(color);
  const StripAxis time = visibleFrameStrips(
      width(), document.getChannel(kCurrentChannel).m_nColumnNum, visibleRange());
  const ValueAxis values = valueAxis();
  const FrameColumns& columns = session().columns();
  std::vector<OvalBox> squares;
  // Starts at 1 because column 0 holds no frame. A frame for which the table has no values is
  // skipped, which leaves a gap in the track.
  for (std::int32_t frame = 1; frame < columns.count(); ++frame) {
    const FrameValues* cells = columns.values(document, frame);
    if (!cells || !showsValue(track, frame, *cells)) continue;
    const std::optional<int> x = stripPixel(time, frame - 1);
    const std::optional<int> y = valueY(values, (*cells)[track.parameter]);
    if (!x || !y) break;
    // Frames scrolled out of sight are left out.
    if (*x + kSquareSize <= 0 || *x >= width()) continue;
    canvas.fillRect(squareAt(*x, *y));
    // The squares are filled one by one, but their ovals are collected and drawn in a single call
    // after the loop.
    squares.push_back({static_cast<double>(*x), static_cast<double>(*y), kSquareSize, kSquareSize});
  }
  if (!squares.empty()) canvas.drawOvals(squares);
  // The label has a fixed place and is always black; it is drawn even when no value of the track
  // is visible.
  if (!track.label.empty()) {
    canvas.setFillColor(RGBAColor::black());
    canvas.drawText(std::string(track.label), kLabelX, kLabelY);
  }
}
