/*
 * Builds the frame that the data-entry windows stand in and keeps its contents in place. The
 * constructor makes the choosers, wells and menus; the subclass then hands its views to setViews,
 * which ties them to the one shared time range. A resize of the board, new annotations and the
 * waveform's switch all lead to specialWindowDidResize, which places the subclass's views first
 * and then the shared controls. Playback and annotations go through the session, whose signals
 * bring changes back to the window.
 */
#include "DataEntryWindowBase.h"

#include "AnnotationStrip.h"
#include "ParameterDrawingView.h"
#include "WaveformStrip.h"
#include "ui/common/ColorWell.h"
#include "ui/common/FileChooser.h"
#include "ui/common/SharedTimeRange.h"
#include "ui/common/TimeRangeScrollBar.h"
#include "ui/qtcanvas/PictureExport.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <utility>

namespace {

struct ChooserButton {
  const char* objectName;
  const char* title;
};

// The order must match the Chooser enumeration: the constructor casts an entry's index to a
// Chooser, and light() finds a button by the same number.
constexpr std::array<ChooserButton, kChooserCount> kChooserButtons{{
    {"_F0", "F0"},
    {"_F1", "F1"},
    {"_F2", "F2"},
    {"_F3", "F3"},
    {"_F4", "F4"},
    {"_F5", "F5"},
    {"_AV", "AV"},
    {"_APV", "APV"},
    {"_A1F", "A1F"},
    {"_A2F", "A2F"},
    {"_A3F", "A3F"},
    {"_A4F", "A4F"},
    {"_A5F", "A5F"},
}};

// The window opens 800 x 400, its lower left corner 10 right of and 300 above the screen's.
constexpr int kOpeningLeft = 10;
constexpr int kOpeningBottom = 300;
constexpr int kOpeningWidth = 800;
constexpr int kOpeningHeight = 400;

// The layout's y counts up from the bottom edge; the widgets' counts down from the board's top.
QRect onBoard(const WindowBox& box, int boardHeight) {
  // On a board 380 high, a box at y = 5 with height 93 gets its top at 380 - 5 - 93 = 282. A
  // window too small for the layout yields negative sizes, such as 90 - 105 = -15 for a view's
  // width, which become 0.
  return {box.x, boardHeight - box.y - box.height, std::max(0, box.width), std::max(0, box.height)};
}

} // namespace

// The session argument is moved away first, so the later initializers read m_session instead. The
// scroll bar needs both the time range and the board, so those members must stay declared before
// it.
DataEntryWindowBase::DataEntryWindowBase(std::shared_ptr<DocumentSession> session,
                                         const QString& titlePrefix, QWidget* parent)
    : QMainWindow(parent), m_session(std::move(session)), m_board(new QWidget(this)),
      m_timeRange(std::make_shared<SharedTimeRange>(tableLengthMS(m_session->document()))),
      m_scrollBar(new TimeRangeScrollBar(*m_timeRange, m_board)), m_readout(new QLabel(this)) {
  // Closing deletes the window, so it has to be created with new, as openDataEntryWindow does.
  setAttribute(Qt::WA_DeleteOnClose);
  m_session->addWindow(this);
  // The title follows the document's name (Save As).
  const auto refreshTitle = [this, titlePrefix] {
    setWindowTitle(titlePrefix + m_session->displayName());
  };
  refreshTitle();
  connect(m_session.get(), &DocumentSession::documentChanged, this, refreshTitle);
  setCentralWidget(m_board);
  // The controls lie on the board without a Qt layout, so the board's resize events, caught in
  // eventFilter, are what moves them.
  m_board->installEventFilter(this);

  for (int c = 0; c < kChooserCount; ++c) {
    auto* button = new QPushButton(QString::fromLatin1(kChooserButtons[c].title), m_board);
    button->setObjectName(QString::fromLatin1(kChooserButtons[c].objectName));
    // The handler hangs on clicked, which setChecked does not emit; light() can therefore switch
    // buttons without calling choose() again.
    button->setCheckable(true);
    // A click toggles the button; the handler then lights what the choice lights.
    connect(button, &QPushButton::clicked, this, [this, c] { choose(static_cast<Chooser>(c)); });
    m_choosers[c] = button;
  }

  const MyDocument& document = m_session->document();
  for (int entry = 0; entry < kColorWellCount; ++entry) {
    auto* well = new ColorWell(m_board);
    well->setObjectName(QStringLiteral("_colorF%1").arg(entry));
    well->setColor(document.m_ColorTracing[entry]);
    connect(well, &ColorWell::colorPicked, this,
            [this, entry](const RGBAColor& color) { chooseColor(entry, color); });
    m_colorWells[entry] = well;
  }

  m_scrollBar->setObjectName(QStringLiteral("_timeScrollBar"));
  m_readout->setObjectName(QStringLiteral("_pointerReadout"));
  menuBar()->setCornerWidget(m_readout, Qt::TopRightCorner);
  buildMenus();
  connect(m_session.get(), &DocumentSession::annotationsChanged, this,
          &DataEntryWindowBase::showAnnotations);
  connect(m_session.get(), &DocumentSession::timeGridChanged, this, &QWidget::close);
  // Frames added or removed change the length the views share.
  connect(m_session.get(), &DocumentSession::tableRebuilt, this,
          [this] { m_timeRange->setLength(tableLengthMS(m_session->document())); });
  // Only the frame is set here. Laying out calls placeViews, which is pure virtual and has no
  // implementation until the subclass is being constructed; Qt holds back the resize event of a
  // hidden widget until it is shown.
  placeAtOpeningFrame();
}

DataEntryWindowBase::~DataEntryWindowBase() = default;

void DataEntryWindowBase::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* annotations = file->addAction(tr("Load Annotations..."));
  annotations->setObjectName(QStringLiteral("loadAnnotations:"));
  connect(annotations, &QAction::triggered, this, &DataEntryWindowBase::chooseAnnotations);
  QAction* picture = file->addAction(tr("Export &Picture..."));
  picture->setObjectName(QStringLiteral("exportPicture:"));
  connect(picture, &QAction::triggered, this, &DataEntryWindowBase::exportPicture);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  // Undo, redo and the play commands are the session's own actions, added here rather than copied,
  // so their enabled state is the same wherever they appear.
  edit->addAction(m_session->action(QStringLiteral("undo:")));
  edit->addAction(m_session->action(QStringLiteral("redo:")));
  QMenu* play = menuBar()->addMenu(tr("&Play"));
  play->addAction(m_session->action(QStringLiteral("_PlayCurrent:")));
  play->addAction(m_session->action(QStringLiteral("_PlayPrevious:")));
  play->addAction(m_session->action(QStringLiteral("_PlayAudio:")));
  // The window's own command, kept apart from the session's below them.
  QMenu* selection = menuBar()->addMenu(tr("&Selection"));
  QAction* playSelected = selection->addAction(tr("Play Selection"));
  playSelected->setObjectName(QStringLiteral("playSelection:"));
  playSelected->setShortcut(QKeySequence(Qt::Key_Space));
  connect(playSelected, &QAction::triggered, this, &DataEntryWindowBase::playSelection);
  // The Selection menu is left out because its one action belongs to the window and not to the
  // session.
  for (QMenu* menu : {edit, play})
    connect(menu, &QMenu::aboutToShow, m_session.get(), &DocumentSession::validateActions);
  buildViewMenu();
  buildTrackMenu();
}

void DataEntryWindowBase::buildViewMenu() {
  QMenu* view = menuBar()->addMenu(tr("&View"));
  SharedTimeRange* range = m_timeRange.get();
  // This helper captures the local menu and range by reference, so it may be called only within
  // this function. The connection itself goes straight to the shared range, with no window code in
  // between.
  const auto add = [&](const QString& title, const char* name, const QKeySequence& keys,
                       void (SharedTimeRange::*command)()) {
    QAction* action = view->addAction(title);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    connect(action, &QAction::triggered, range, command);
    return action;
  };
  add(tr("Zoom In"), "zoomIn:", QKeySequence::ZoomIn, &SharedTimeRange::zoomIn);
  add(tr("Zoom Out"), "zoomOut:", QKeySequence::ZoomOut, &SharedTimeRange::zoomOut);
  // Kept in a variable because the menu, each time it opens, enables this action only while there
  // is a selection.
  QAction* toSelection =
      add(tr("Zoom to Selection"), "zoomToSelection:", QKeySequence(Qt::CTRL | Qt::Key_E),
          &SharedTimeRange::zoomToSelection);
  add(tr("Show All"), "showAll:", QKeySequence(Qt::CTRL | Qt::Key_0), &SharedTimeRange::showAll);
  view->addSeparator();
  QAction* waveform = view->addAction(tr("Show Waveform"));
  waveform->setObjectName(QStringLiteral("showWaveform:"));
  waveform->setCheckable(true);
  connect(waveform, &QAction::toggled, this, &DataEntryWindowBase::showWaveform);
  connect(view, &QMenu::aboutToShow, this,
          [this, toSelection] { toSelection->setEnabled(m_timeRange->selection().has_value()); });
}

void DataEntryWindowBase::playSelection() {
  // Without a selection nothing is played. The channel comes from the virtual signalChannel(), so
  // a subclass can play another signal over the same span.
  if (const std::optional<TimeSpanMS>& span = m_timeRange->selection())
    m_session->playSpan(signalChannel(), span->startMS, span->endMS);
}

void DataEntryWindowBase::buildTrackMenu() {
  QMenu* track = menuBar()->addMenu(tr("&Track"));
  QAction* points = track->addAction(tr("Edit Points"));
  points->setObjectName(QStringLiteral("pointsMode:"));
  points->setCheckable(true);
  points->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  // m_views is read when the action is toggled, not now: the menus are built in the base
  // constructor, before the subclass has called setViews.
  connect(points, &QAction::toggled, this, [this](bool on) {
    for (ParameterDrawingView* view : m_views)
      view->setPointsMode(on);
  });
  QAction* commit = track->addAction(tr("Commit Points"));
  commit->setObjectName(QStringLiteral("commitPoints:"));
  commit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(commit, &QAction::triggered, this, [this] {
    // Each view commits its own points through a separate session edit, and a view with no points
    // placed does nothing.
    for (ParameterDrawingView* view : m_views)
      view->commitPoints();
  });
}

// The subclass calls this once its views exist. The strips are made here too, because the session
// may already hold annotations loaded before this window opened, for which no annotationsChanged
// will come.
void DataEntryWindowBase::setViews(std::initializer_list<ParameterDrawingView*> views) {
  m_views = views;
  for (ParameterDrawingView* view : m_views) {
    view->shareTimeRange(m_timeRange);
    connect(view, &ParameterDrawingView::pointerRead, m_readout, &QLabel::setText);
  }
  // The first layout, after the window is shown, places them.
  makeStrips();
}

void DataEntryWindowBase::chooseAnnotations() {
  QFileDialog* panel =
      existingFileChooser(this, tr("Load Annotations"),
                          {tr("Praat TextGrids (*.TextGrid *.textgrid)"), tr("All files (*)")});
  connect(panel, &QFileDialog::fileSelected, this, [this](const QString& file) {
    m_session->loadAnnotations(std::filesystem::path(file.toStdString()));
  });
  // open() returns at once, so the loading happens later in the fileSelected handler; a cancelled
  // panel never reaches it.
  panel->open();
}

void DataEntryWindowBase::showAnnotations() {
  // The strips must be remade before the layout runs, since their number decides how far the views
  // move up and new strips have no position yet.
  makeStrips();
  specialWindowDidResize();
}

void DataEntryWindowBase::makeStrips() {
  // The old strips are deleted directly and the list is emptied at once, so that no later layout
  // or export meets a dangling pointer. When the session has no annotations the list simply stays
  // empty.
  for (AnnotationStrip* strip : m_strips)
    delete strip;
  m_strips.clear();
  if (const std::optional<Annotations>& annotations = m_session->annotations()) {
    for (const AnnotationTier& tier : annotations->tiers) {
      auto* strip = new AnnotationStrip(tier, m_timeRange, m_board);
      // The strip is not yet in the list, so the names count from _annotation0.
      strip->setObjectName(QStringLiteral("_annotation%1").arg(m_strips.size()));
      // A child added to a parent that is already visible stays hidden until it is shown
      // explicitly.
      strip->show();
      m_strips.push_back(strip);
    }
  }
}

void DataEntryWindowBase::showWaveform(bool shown) {
  // The member becomes null before the old strip is deleted, so the layout below sees either no
  // waveform or the new one, and showing it twice replaces it instead of adding a second.
  delete std::exchange(m_waveform, nullptr);
  if (shown) {
    m_waveform = new WaveformStrip(m_session, signalChannel(), m_timeRange, m_board);
    m_waveform->setObjectName(QStringLiteral("_waveform"));
    m_waveform->show();
  }
  specialWindowDidResize();
}

WindowBox DataEntryWindowBase::viewBox(DrawingViewRow row, int width, int frameHeight) const {
  // The reserved room is taken off the height and then added to y, so the top of the views stays
  // put. If it were 40 in a window 400 high, the amplitude view would go from y = 285, height 88,
  // to y = 295, height 78; both end at 373.
  const int reserved = static_cast<int>(m_strips.size()) * AnnotationStrip::kHeight +
                       (m_waveform ? WaveformStrip::kHeight : 0);
  WindowBox box = drawingViewBox(row, width, frameHeight - reserved);
  box.y += reserved;
  return box;
}

void DataEntryWindowBase::placeAtOpeningFrame() {
  resize(kOpeningWidth, kOpeningHeight);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen to measure, the window keeps its opening size and the position is left to the
  // platform.
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // QRect::bottom() is the last row inside the rectangle, hence the 1. An available area of 1080
  // rows from 0 gives 1080 - 300 - 400 = 380; one of 600 rows would give -100, which the move
  // raises to the area's top.
  const int top = available.bottom() + 1 - kOpeningBottom - kOpeningHeight;
  move(available.left() + kOpeningLeft, std::max(available.top(), top));
}

void DataEntryWindowBase::light(std::initializer_list<Chooser> on) {
  // All buttons are cleared first, including the one the click has just toggled, so the result
  // depends only on the list given and not on what was lit before.
  for (QAbstractButton* button : m_choosers)
    button->setChecked(false);
  for (const Chooser chooser : on)
    m_choosers[static_cast<int>(chooser)]->setChecked(true);
}

void DataEntryWindowBase::showColor(int entry, const RGBAColor& color) {
  m_colorWells[entry]->setColor(color);
}

void DataEntryWindowBase::place(QWidget& widget, const WindowBox& box) {
  widget.setGeometry(onBoard(box, m_board->height()));
}

bool DataEntryWindowBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_board && event->type() == QEvent::Resize) specialWindowDidResize();
  // The board's resize is only observed; the event goes on to the base class, so the board still
  // handles it.
  return QMainWindow::eventFilter(watched, event);
}

void DataEntryWindowBase::specialWindowDidResize() {
  // The layout divides the whole window's height: the menu bar takes the room at the top that
  // a title bar takes in a window frame. The board shares the window's bottom edge.
  const int width = m_board->width();
  const int frameHeight = height();
  placeViews(width, frameHeight);
  place(*m_scrollBar, timeScrollBarBox());
  // The strips lie under the lowest view, the first tier at the top.
  const WindowBox lowest = drawingViewBox(DrawingViewRow::F0, width, frameHeight);
  // The first tier gets the highest place: of three strips, index 0 lies two strip heights above
  // the bottom of the lowest box and index 2 lies at it.
  for (std::size_t i = 0; i < m_strips.size(); ++i) {
    const int fromBottom = static_cast<int>(m_strips.size() - 1 - i);
    place(*m_strips[i], {lowest.x, lowest.y + fromBottom * AnnotationStrip::kHeight, lowest.width,
                         AnnotationStrip::kHeight});
  }
  // The waveform stands on top of the strips, filling the rest of the room that viewBox()
  // reserves; the two calculations must change together.
  if (m_waveform)
    place(*m_waveform,
          {lowest.x, lowest.y + static_cast<int>(m_strips.size()) * AnnotationStrip::kHeight,
           lowest.width, WaveformStrip::kHeight});
  // Choosers and wells take the frame's full height without the room reserved for strips, so they
  // stay where they are when the views move up.
  for (int c = 0; c < kChooserCount; ++c)
    place(*m_choosers[c], chooserBox(static_cast<Chooser>(c), frameHeight));
  for (int entry = 0; entry < kColorWellCount; ++entry)
    place(*m_colorWells[entry], colorWellBox(entry, frameHeight));
}

void DataEntryWindowBase::exportPicture() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Export Picture"), QString(),
                                                    tr("Pictures (*.png *.svg *.pdf)"));
  // An empty path means that the file dialog was cancelled.
  if (!path.isEmpty()) exportPictureTo(path);
}

bool DataEntryWindowBase::exportPictureTo(const QString& path) {
  // The list runs over the views, the waveform and then the strips. The waveform is optional and
  // is tested first, while an empty strip list adds nothing.
  std::vector<QWidget*> shown(m_views.begin(), m_views.end());
  if (m_waveform && m_waveform->isVisible()) shown.push_back(m_waveform);
  shown.insert(shown.end(), m_strips.begin(), m_strips.end());
  // The export reports failure as a text for the alert; an empty text means that the picture was
  // written.
  const QString failure = exportWidgets(path, shown, std::nullopt);
  if (failure.isEmpty()) return true;
  m_session->alert(tr("Error in exporting the picture"), failure, tr("OK"));
  return false;
}
