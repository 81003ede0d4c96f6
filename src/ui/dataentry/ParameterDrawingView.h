#pragma once

#include "TrackPointEditor.h"
#include "document/Colors.h"
#include "document/FrameTable.h"
#include "document/MyDocument.h"
#include "plot/StripMapping.h"

#include <QPointF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct AnalysisSettings;
class DocumentSession;
class SharedTimeRange;
class VisibleRange;
class QImage;
class TextCanvas;

// A parameter row a data-entry view shows and draws into.
struct DrawingTrack {
  std::int32_t parameter = 0;
  std::string_view name;  // what activeParameter() calls it
  std::string_view label; // written on the view while the track is shown, or empty
  // Shown only in frames where this amplitude is at least 11 (where it is heard at all).
  std::optional<std::int32_t> audibleWith;
  // The document's tracing colour; black without one.
  std::optional<int> colorEntry;
};

// A view of a data-entry window: one strip per frame from left to right, the values 0 ... full
// scale from the bottom edge to the top. It shows tracks of the frame table as 4 x 4 squares
// over a time grid and a value grid, and a mouse stroke over it draws the active track: each
// pointer sample sets the frame under the pointer to the value under it. The view keeps no
// cells: it reads the table through the session whenever it draws or writes, and draws again
// whenever the session says the table changed, so it neither shows nor writes back values of
// an older table. The pointer's column is shown in the main table. The view shows the time
// range its window's views share: the wheel scrolls it, Ctrl+wheel zooms about the pointer,
// and every x maps to frames over that range (at the whole length as it always has). A
// Shift+drag selects a time range instead of drawing, shown as a band across the window's
// views. In points mode a press places or grabs a point on the active track instead of
// drawing, a drag moves it, Delete removes it, and the straight lines between the points are
// drawn; committing writes them as one undoable edit.
class ParameterDrawingView : public QWidget {
  Q_OBJECT

signals:
  // The pointer moved over the view: what is under it now.
  void pointerRead(const QString& readout);

public:
  ~ParameterDrawingView() override;

  // Makes the tracks called `name` ("f0", "f1", "a1f", "av", ...) the ones a stroke draws; a
  // name the view does not know, the empty one included, leaves nothing active.
  void activeParameter(std::string_view name);
  bool hasActiveParameter() const;

  // Shows the document's table as it is now.
  virtual void setup();

  // Points mode on or off; leaving it commits the points placed.
  void setPointsMode(bool on);
  bool inPointsMode() const { return m_pointsMode; }
  // Writes the points placed on the active track through the session as one undoable edit,
  // and starts again with none; nothing without points.
  void commitPoints();
  const TrackPoints& placedPoints() const { return m_pointEditor.points(); }

  // The time range the view shows from now on, shared with the other views of its window;
  // without one it shows the whole length.
  void shareTimeRange(std::shared_ptr<SharedTimeRange> range);

  // The view's picture: white with a black outline, then what the view shows behind its grids
  // (drawing images through `drawImage`), the grids, what it shows under the values, the stroke
  // in progress, the tracks, and what it shows over them.
  using ImageDrawer = std::function<void(const QImage& image)>;
  void drawRect(TextCanvas& canvas, const ImageDrawer& drawImage = {});

protected:
  struct Style {
    std::int32_t fullScale = 0; // the value at the top edge
    bool labelsTime = false;    // the lowest view carries the time labels
    bool showsActiveOnly = false;
    int timeChannel = kCurrentChannel; // whose length the time grid spans
    bool drawsTrace = true;            // the pointer samples of the stroke in progress
    const char* unit = "";             // the values' unit in the pointer's readout
    int unitsPerReadout = 1;           // table units in one unit of the readout (f0: 10)
  };

  struct ValueGrid {
    int lo = 0;
    int hi = 0;
    int step = 0;
    const char* unit = ""; // named at the top of the labels ("Hz", "dB"); empty: none
  };

  // What is under the pointer, for the window's readout: the time (ms), the frame and the
  // value there, and what the view adds (readoutBeyond).
  QString readoutAt(QPointF at) const;

  // What a stroke pressed now does: the rows it draws, and those its release limits to their
  // ranges.
  struct StrokeRows {
    std::vector<std::int32_t> drawn;
    std::vector<std::int32_t> limited;
  };

  ParameterDrawingView(std::shared_ptr<DocumentSession> session, std::vector<DrawingTrack> tracks,
                       Style style, QWidget* parent);

  DocumentSession& session() const { return *m_session; }
  std::vector<std::int32_t> activeParameters() const;
  // What the view shows of the table's length (frames x frame interval, ms).
  VisibleRange visibleRange() const;
  // Tracing colour `entry` of the document becomes `color`; the tracks in it show it at once.
  void setTracingColor(int entry, const RGBAColor& color);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

  // The view's value axis: 0 ... the style's full scale from the bottom edge to the top.
  virtual ValueAxis valueAxis() const;

private:
  virtual ValueGrid valueGrid(const AnalysisSettings& settings) const = 0;
  // The colour of the stroke in progress.
  virtual RGBAColor traceColor(const MyDocument& document) const = 0;
  // A press inside the view: the stroke it starts, or none. By default the active tracks
  // draw and are limited to their ranges, and a view with nothing active starts none.
  virtual std::optional<StrokeRows> strokeAtPress() const;
  // What else a pointer sample does once it set the stroke's rows in `frame` to `value`.
  virtual void traced(std::int32_t frame, std::int32_t value, QPointF at);
  // What the readout adds at `at` after the value; empty by default.
  virtual QString readoutBeyond(QPointF at) const;
  // What else committing points did once it wrote `parameter` in `frames`.
  virtual void pointsCommitted(std::int32_t parameter, const std::vector<std::int32_t>& frames);
  // Whether cell `track` of frame `frame` is shown; by default where it is audible.
  virtual bool showsValue(const DrawingTrack& track, std::int32_t frame,
                          const FrameValues& values) const;
  // A view that shows nothing but its outline now (while it is being resized).
  virtual bool showsOnlyOutline() const { return false; }
  virtual void drawBehindGrids(TextCanvas& canvas, const ImageDrawer& drawImage) const;
  virtual void drawUnderValues(TextCanvas& canvas) const;
  virtual void drawOverValues(TextCanvas& canvas) const;

  bool isInside(QPointF at) const;
  // The frame (1 ... N) under x; nothing where no frame of the table is.
  std::optional<std::int32_t> frameUnder(double x) const;
  std::optional<std::int32_t> valueUnder(double y) const;
  void drawTrace(TextCanvas& canvas, const RGBAColor& color) const;
  void drawSelection(TextCanvas& canvas) const;
  // Where point editing draws a point: the centre of its value square.
  std::optional<QPointF> pixelOfPoint(TrackPoint point) const;
  bool pressPoint(QPointF at);
  void drawTrack(TextCanvas& canvas, const DrawingTrack& track) const;
  void endStroke();

  std::shared_ptr<DocumentSession> m_session;
  std::vector<DrawingTrack> m_tracks;
  std::vector<bool> m_active;
  Style m_style;
  std::shared_ptr<SharedTimeRange> m_timeRange;
  std::vector<QPointF> m_trace;            // the pointer samples of the stroke in progress
  bool m_drawing = false;                  // a stroke of this view's runs in the session
  std::optional<double> m_selectingFromMS; // where the Shift+drag in progress began
  bool m_pointsMode = false;
  TrackPointEditor m_pointEditor;
};

// The length (ms) of the document's table: its frames times the frame interval.
double tableLengthMS(const MyDocument& document);

// Whether the amplitude of `track` in these cells is loud enough for the track to be heard.
bool isAudible(const DrawingTrack& track, const FrameValues& values);
