/*
 * Builds and places a window around one spectrum view and keeps the view, the display choice and
 * the session in step. The constructor creates the widgets and menus, then windowDidLoad() sizes
 * the window, lays the content out and starts the first analysis. Later resizes arrive through
 * eventFilter(), choices through actionFFTLPCdisplay(). Exporting draws the same view into a file.
 */
#include "FFTLPCController.h"

#include "FFTLPCView.h"
#include "analysis/FFTLPCRequest.h"
#include "document/MyDocument.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/WindowOpening.h"
#include "ui/qtcanvas/PictureExport.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>

namespace {

// The display choice sits this far below the view.
constexpr int kChoiceGap = 4;

} // namespace

FFTLPCController* FFTLPCController::open(DocumentSession& session, int column) {
  // Windows of other kinds fail the cast and stay open. With WA_DeleteOnClose, close() leaves the
  // deletion to the event loop, so the earlier window still exists when the call returns.
  for (QWidget* window : session.windows())
    if (auto* earlier = qobject_cast<FFTLPCController*>(window)) earlier->close();
  return openInFront(session,
                     [&] { return new FFTLPCController(session.shared_from_this(), column); });
}

FFTLPCController::FFTLPCController(std::shared_ptr<DocumentSession> session, int column,
                                   QWidget* parent)
    : QMainWindow(parent), m_session(std::move(session)) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_session->addWindow(this);
  // The title follows the document's name (Save As).
  const auto refreshTitle = [this] {
    setWindowTitle(QStringLiteral("FFT/LPC:: ") + m_session->displayName());
  };
  refreshTitle();
  connect(m_session.get(), &DocumentSession::documentChanged, this, refreshTitle);

  auto* content = new QWidget(this);
  setCentralWidget(content);
  // The content is a plain QWidget, so its resizes are caught by this filter rather than by an
  // override.
  content->installEventFilter(this);
  _FFTLPCView = new FFTLPCView(m_session, column, content);

  _groupDisplay = new QGroupBox(tr("Display"), content);
  m_displayChoice = new QButtonGroup(this);
  auto* row = new QHBoxLayout(_groupDisplay);
  auto* sideBySide = new QRadioButton(tr("Side by side"), _groupDisplay);
  auto* overlay = new QRadioButton(tr("Overlay"), _groupDisplay);
  // The button ids are the display types themselves, so the id a click delivers can go straight to
  // the view's setup().
  m_displayChoice->addButton(sideBySide, kSideBySide);
  m_displayChoice->addButton(overlay, kOverlay);
  row->addWidget(sideBySide);
  row->addWidget(overlay);
  // No layout of the content manages the group, so it takes its size here and its position in
  // specialWindowDidResize().
  _groupDisplay->adjustSize();
  // idClicked is not emitted by setChecked(), so presetting the choice in windowDidLoad() does not
  // run the slot.
  connect(m_displayChoice, &QButtonGroup::idClicked, this, &FFTLPCController::actionFFTLPCdisplay);

  buildMenus();
  windowDidLoad();
}

void FFTLPCController::buildMenus() {
  const auto addSessionCommand = [this](QMenu& menu, const char* name) {
    menu.addAction(m_session->action(QString::fromLatin1(name)));
  };
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* close = file->addAction(tr("&Close"));
  close->setObjectName(QStringLiteral("performClose:"));
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, &QWidget::close);
  QAction* picture = file->addAction(tr("Export &Picture..."));
  picture->setObjectName(QStringLiteral("exportPicture:"));
  connect(picture, &QAction::triggered, this, &FFTLPCController::exportPicture);
  addSessionCommand(*file, "revertDocumentToSaved:");
  addSessionCommand(*file, "_fileSaveAudio:");
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  addSessionCommand(*edit, "undo:");
  addSessionCommand(*edit, "redo:");
  QMenu* play = menuBar()->addMenu(tr("&Play"));
  addSessionCommand(*play, "_PlayCurrent:");
  addSessionCommand(*play, "_PlayPrevious:");
  addSessionCommand(*play, "_PlayAudio:");
  // These menus hold the session's own actions, so their state is brought up to date just before a
  // menu shows.
  for (QMenu* menu : {file, edit, play})
    connect(menu, &QMenu::aboutToShow, m_session.get(), &DocumentSession::validateActions);
}

void FFTLPCController::windowDidLoad() {
  // The content is 800 x 400 below the menu bar.
  resize(kOpeningWidth, kOpeningHeight + menuBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // QRect::bottom() is the last row inside, hence the + 1. With 1080 rows available from 0 and a
    // window 424 high, top is 1080 - 300 - 424 = 356. On a low screen the max() below keeps the
    // top edge visible.
    const int top = available.bottom() + 1 - kOpeningBottomFromScreenBottom - height();
    move(available.left() + kOpeningLeft, std::max(available.top(), top));
  }
  // A hidden widget gets no resize event until it is shown, so the layout is done by hand. It must
  // come before setup(), whose analysis uses the view's size.
  specialWindowDidResize(QSize(kOpeningWidth, kOpeningHeight));

  const MyDocument& document = m_session->document();
  _groupDisplay->setVisible(modelLoaded(document));
  // A stored type other than side by side becomes overlay, so button() below finds a button.
  const int type = displayTypeOf(document.m_analysis) == kSideBySide ? kSideBySide : kOverlay;
  m_displayChoice->button(type)->setChecked(true);
  _FFTLPCView->setup(type);
}

void FFTLPCController::actionFFTLPCdisplay(int row) {
  // The remembered choice keeps its meaning: 1 is side by side, the first row.
  m_session->setSpectraSideBySide(row == 0);
  _FFTLPCView->setup(row);
}

bool FFTLPCController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize)
    specialWindowDidResize(static_cast<QResizeEvent*>(event)->size());
  // The event is passed on, not consumed, so the content still handles its own resize.
  return QMainWindow::eventFilter(watched, event);
}

void FFTLPCController::specialWindowDidResize(const QSize& content) {
  _FFTLPCView->setPosition(content);
  // Read after setPosition(), since the choice hangs from the view's new bottom edge: content of
  // 800 x 400 gives a view 324 high from 5, and the group goes to 5, 333.
  const QRect view = _FFTLPCView->geometry();
  _groupDisplay->move(view.left(), view.bottom() + 1 + kChoiceGap);
  _FFTLPCView->update();
}

void FFTLPCController::exportPicture() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Export Picture"), QString(),
                                                    tr("Pictures (*.png *.svg *.pdf)"));
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) exportPictureTo(path);
}

bool FFTLPCController::exportPictureTo(const QString& path) {
  const AnalysisSettings& settings = m_session->document().m_analysis;
  // PNG passes no print size, and the vector formats take theirs from the settings.
  const std::optional<PrintSize> print =
      pictureFormatOf(path) == PictureFormat::Png
          ? std::nullopt
          : std::optional<PrintSize>(
                PrintSize{settings.m_dFFTWidth, settings.m_dFFTHeight, settings.m_bFFTInches != 0});
  // An empty text means success; otherwise it is the reason shown in the alert.
  const QString failure = exportWidgets(path, {_FFTLPCView}, print);
  if (failure.isEmpty()) return true;
  m_session->alert(tr("Error in exporting the picture"), failure, tr("OK"));
  return false;
}
