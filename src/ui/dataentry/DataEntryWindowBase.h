#pragma once

#include "DataEntryLayout.h"
#include "document/Colors.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/WindowOpening.h"

#include <QMainWindow>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class AnnotationStrip;
class ColorWell;
class ParameterDrawingView;
class QAbstractButton;
class QLabel;
class SharedTimeRange;
class TimeRangeScrollBar;
class WaveformStrip;

// What the two data-entry windows of a document share: three views stacked on one time axis
// (placed by the subclass), the thirteen parameter choosers in their column beside them, the
// six tracing-colour wells, the menus with the document's undo, redo and play commands, the
// opening frame and the layout of all of it after every resize. Its views share one visible
// time range over the table's length: the View menu zooms it (Ctrl++ / Ctrl+- about the
// pointer, or the middle when the pointer is not over a view), zooms to the selection and shows
// all again; a scroll bar below the choosers scrolls it. The Track menu switches the views'
// points mode and commits the points placed. File > Load Annotations... reads a TextGrid into
// the session; each of its tiers is a labelled strip under the views, which move up to make
// room; so does the waveform that View > Show Waveform adds above them. Right of the menus a
// readout shows the time, frame and value under the pointer. A window closes when the file settings
// lay the table out on another time grid, since its views no longer match it.
class DataEntryWindowBase : public QMainWindow {
  Q_OBJECT

public:
  ~DataEntryWindowBase() override;

  // The choosers' handler: which choosers light and what each view then draws.
  virtual void choose(Chooser chooser) = 0;
  // The colour wells' handler: tracing colour `entry` (0 F0, 1 ... 5 F1 ... F5) becomes
  // `color`, and the tracks in it show it at once.
  virtual void chooseColor(int entry, const RGBAColor& color) = 0;

  // File > Export Picture...: the views and the strips under them, where the window shows them,
  // written to `path` as PNG, SVG or PDF at the window's size; a failure is shown in an alert.
  // True when written.
  bool exportPictureTo(const QString& path);

protected:
  // A window titled `titlePrefix` followed by the document's name, at its opening frame.
  DataEntryWindowBase(std::shared_ptr<DocumentSession> session, const QString& titlePrefix,
                      QWidget* parent);

  DocumentSession& session() const { return *m_session; }
  const std::shared_ptr<DocumentSession>& sharedSession() const { return m_session; }
  // The window's content below the menu bar, which the views and controls are placed on.
  QWidget& board() const { return *m_board; }

  // The window's views, from the bottom up: they show the shared time range and follow the
  // Track menu.
  void setViews(std::initializer_list<ParameterDrawingView*> views);

  // Where the view of `row` goes in a window `width` wide and `frameHeight` high: the
  // layout's box, above the annotation strips.
  WindowBox viewBox(DrawingViewRow row, int width, int frameHeight) const;

  // Switches exactly these choosers on.
  void light(std::initializer_list<Chooser> on);
  // Shows `color` in well `entry` (0 ... 5).
  void showColor(int entry, const RGBAColor& color);
  // Puts `widget` at `box` of the layout, whose y counts up from the board's bottom edge.
  void place(QWidget& widget, const WindowBox& box);

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Places what the subclass adds to the board, in a window `width` wide and `frameHeight`
  // high.
  virtual void placeViews(int width, int frameHeight) = 0;

  void buildMenus();
  void buildViewMenu();
  void buildTrackMenu();
  // Play > Play Selection (Space): the selection of the signal the window works over.
  void playSelection();
  // View > Show Waveform: that signal's waveform under the views, or none.
  void showWaveform(bool shown);
  // The signal the window works over, which it plays and shows the waveform of: the current
  // synthesis unless a window traces the model.
  virtual int signalChannel() const { return kCurrentChannel; }
  void chooseAnnotations();
  void exportPicture();
  // One strip for each tier of the session's annotations, replacing those shown, placed at once.
  void showAnnotations();
  void makeStrips();
  void placeAtOpeningFrame();
  // Puts the views and controls where the layout says for the window's present size.
  void specialWindowDidResize();

  std::shared_ptr<DocumentSession> m_session;
  QWidget* m_board;
  std::shared_ptr<SharedTimeRange> m_timeRange;
  TimeRangeScrollBar* m_scrollBar;
  std::vector<ParameterDrawingView*> m_views;
  std::vector<AnnotationStrip*> m_strips; // top down
  WaveformStrip* m_waveform = nullptr;    // directly under the views, when shown
  QLabel* m_readout;                      // what is under the pointer, right of the menus
  std::array<QAbstractButton*, kChooserCount> m_choosers{};
  std::array<ColorWell*, kColorWellCount> m_colorWells{};
};

// Opens the document's data-entry window of kind `Window` in front, after closing the one of
// that kind it had. A failure is shown in an alert on the document's window; null then.
template <class Window> Window* openDataEntryWindow(DocumentSession& session) {
  for (QWidget* window : session.windows())
    if (auto* earlier = qobject_cast<Window*>(window)) earlier->close();
  return openInFront(session, [&] { return new Window(session.shared_from_this()); });
}
