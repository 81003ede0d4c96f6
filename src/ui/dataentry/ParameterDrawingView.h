#pragma once

#include "document/Colors.h"
#include "document/FrameTable.h"
#include "table/DrawingStroke.h"

#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct AnalysisSettings;
class DocumentSession;
class MyDocument;
class TextCanvas;

// A drawing view of the graphical data-entry window: one strip per frame from left to right,
// the values 0 ... full scale from the bottom edge to the top. It shows tracks of the frame
// table as 4 x 4 squares over a time grid and a value grid, and a mouse stroke over it draws
// the active track: each pointer sample sets the frame under the pointer to the value under
// it. The view keeps no cells: it reads the table through the session whenever it draws or
// writes, and draws again whenever the session says the table changed, so it neither shows
// nor writes back values of an older table. The pointer's column is shown in the main table.
class ParameterDrawingView : public QWidget {
  Q_OBJECT

public:
  ~ParameterDrawingView() override;

  // Makes the tracks called `name` ("f0", "f1", "a1f", "av", ...) the ones a stroke draws; a
  // name the view does not know, the empty one included, leaves nothing active.
  void activeParameter(std::string_view name);
  bool hasActiveParameter() const;

  // Shows the document's table as it is now.
  void setup();

  // The view's picture: white with a black outline, the grids, the stroke in progress, then
  // the tracks.
  void drawRect(TextCanvas& canvas);

protected:
  // A parameter row the view shows and draws into.
  struct Track {
    std::int32_t parameter = 0;
    std::string_view name;  // what activeParameter() calls it
    std::string_view label; // written on the view while the track is shown, or empty
    // Shown only in frames where this amplitude is at least 11 (where it is heard at all).
    std::optional<std::int32_t> audibleWith;
    // The document's tracing colour; black without one.
    std::optional<int> colorEntry;
  };

  struct Style {
    std::int32_t fullScale = 0; // the value at the top edge
    bool labelsTime = false;    // the lowest view carries the time labels
    bool showsActiveOnly = false;
  };

  struct ValueGrid {
    int lo = 0;
    int hi = 0;
    int step = 0;
  };

  ParameterDrawingView(std::shared_ptr<DocumentSession> session, std::vector<Track> tracks,
                       Style style, QWidget* parent);

  DocumentSession& session() const { return *m_session; }

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  virtual ValueGrid valueGrid(const AnalysisSettings& settings) const = 0;
  // The colour of the stroke in progress.
  virtual RGBAColor traceColor(const MyDocument& document) const = 0;

  bool isInside(QPointF at) const;
  // The frame (1 ... N) under x; nothing where no frame of the table is.
  std::optional<std::int32_t> frameUnder(double x) const;
  std::optional<std::int32_t> valueUnder(double y) const;
  std::vector<std::int32_t> activeParameters() const;
  static bool isAudible(const Track& track, const Frame& cells);
  void drawTrace(TextCanvas& canvas, const RGBAColor& color) const;
  void drawTrack(TextCanvas& canvas, const Track& track) const;
  void endStroke();

  std::shared_ptr<DocumentSession> m_session;
  std::vector<Track> m_tracks;
  std::vector<bool> m_active;
  Style m_style;
  std::vector<QPointF> m_trace; // the pointer samples of the stroke in progress
  std::optional<DrawingStroke> m_stroke;
};
