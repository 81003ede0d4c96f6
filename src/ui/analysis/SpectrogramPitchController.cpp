/*
 * Builds the window that holds a pitch strip and a spectrogram of one channel, and drives both
 * views. Opening places the views by the window's size and then sets them up. A change of the
 * analysis settings sets them up again, while a resize places them again and restarts the
 * spectrogram alone. Each track that arrives in the pitch view is handed on to the spectrogram
 * view, which can draw it over its image.
 */
#include "SpectrogramPitchController.h"

#include "document/MyDocument.h"
#include "pitchView.h"
#include "spectrogramView.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/WindowOpening.h"
#include "ui/qtcanvas/PictureExport.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

namespace {

// The window opens 800 x 400 with its lower left corner at (10, 300) from the screen's lower
// left corner.
constexpr int kOpeningWidth = 800;
constexpr int kOpeningHeight = 400;
constexpr int kOpeningLeft = 10;
constexpr int kOpeningBottom = 300;

// The check box sits in the strip the views leave free along the top.
constexpr int kCheckBoxLeft = 5;
constexpr int kCheckBoxTop = 1;

// The session's commands this window offers in its context menu and by their shortcuts.
constexpr const char* kSessionCommands[] = {
    "undo:",          "redo:",      "revertDocumentToSaved:", "_fileSaveAudio:", "_PlayCurrent:",
    "_PlayPrevious:", "_PlayAudio:"};

QString titlePrefix(std::int32_t channel) {
  return channel == kModelChannel ? QStringLiteral("Spectrogram and Pitch of model:: ")
                                  : QStringLiteral("Spectrogram and Pitch of table data:: ");
}

} // namespace

SpectrogramPitchController* SpectrogramPitchController::open(DocumentSession& session,
                                                             std::int32_t channel) {
  return openInFront(
      session, [&] { return new SpectrogramPitchController(session.shared_from_this(), channel); });
}

// The signals are connected before windowDidLoad starts the first computation, so that its track
// and any later change of settings reach the window.
SpectrogramPitchController::SpectrogramPitchController(std::shared_ptr<DocumentSession> session,
                                                       std::int32_t channel)
    : _nChannel(channel), m_session(std::move(session)), _pitchView(new pitchView(m_session, this)),
      _spectrogramView(new spectrogramView(m_session, this)),
      m_pitchOverSpectrogram(new QCheckBox(QStringLiteral("Pitch over spectrogram"), this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_session->addWindow(this);
  // A command the session does not know comes back null and is left out.
  for (const char* name : kSessionCommands)
    if (QAction* command = m_session->action(QString::fromLatin1(name))) addAction(command);
  auto* picture = new QAction(tr("Export Picture..."), this);
  picture->setObjectName(QStringLiteral("exportPicture:"));
  connect(picture, &QAction::triggered, this, &SpectrogramPitchController::exportPicture);
  addAction(picture);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  m_pitchOverSpectrogram->move(kCheckBoxLeft, kCheckBoxTop);
  connect(m_pitchOverSpectrogram, &QCheckBox::toggled, _spectrogramView,
          &spectrogramView::setDrawsPitch);
  // After a failed run the track is null, and passing it on removes the old pitch from the
  // spectrogram too.
  connect(_pitchView, &pitchView::trackArrived, this,
          [this] { _spectrogramView->setPitchTrack(_pitchView->track()); });

  connect(m_session.get(), &DocumentSession::documentChanged, this,
          &SpectrogramPitchController::refreshTitle);
  connect(m_session.get(), &DocumentSession::analysisSettingsChanged, this,
          &SpectrogramPitchController::computeViews);
  refreshTitle();
  windowDidLoad();
}

void SpectrogramPitchController::refreshTitle() {
  setWindowTitle(titlePrefix(_nChannel) + m_session->displayName());
}

void SpectrogramPitchController::windowDidLoad() {
  resize(kOpeningWidth, kOpeningHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // QRect::bottom() is the last row inside, hence the + 1. With 1040 rows available from 0 the
    // top is 1039 + 1 - 300 - 400 = 340; with 600 it would be -100, and the max below holds it at
    // 0.
    const int top = available.bottom() + 1 - kOpeningBottom - kOpeningHeight;
    move(available.left() + kOpeningLeft, std::max(available.top(), top));
  }
  // The views need their geometry first, because the spectrogram is asked for in the size its view
  // has at that time.
  placeViews();
  computeViews();
}

void SpectrogramPitchController::computeViews() {
  if (_nChannel != kCurrentChannel) {
    setupViews();
    return;
  }
  // The table's synthesis as the table is now: made first when the table changed.
  m_session->makeCurrentSignal([window = QPointer(this)] {
    // The window may have been closed and deleted before the signal is ready; the QPointer is null
    // then.
    if (window) window->setupViews();
  });
}

void SpectrogramPitchController::setupViews() {
  _pitchView->setup(_nChannel);
  _spectrogramView->setup(_nChannel);
}

void SpectrogramPitchController::placeViews() {
  // Kept so that resizeEvent can tell a real change of size from the event for the size already
  // placed.
  m_placedSize = size();
  _pitchView->setPosition(size());
  _spectrogramView->setPosition(size());
}

// Qt delivers the resize of a hidden window when it is shown. Taking that event for a live resize
// would stop the spectrogram run that windowDidLoad has just started.
void SpectrogramPitchController::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The opening placement was made already.
  if (event->size() != m_placedSize) specialWindowDidResize();
}

void SpectrogramPitchController::specialWindowDidResize() {
  placeViews();
  _spectrogramView->viewWillStartLiveResize();
  update();
}

void SpectrogramPitchController::exportPicture() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Export Picture"), QString(),
                                                    tr("Pictures (*.png *.svg *.pdf)"));
  if (!path.isEmpty()) exportPictureTo(path);
}

bool SpectrogramPitchController::exportPictureTo(const QString& path) {
  const AnalysisSettings& settings = m_session->document().m_analysis;
  // A PNG gets no print size and keeps the window's; the other formats are fitted into the one in
  // the settings.
  const std::optional<PrintSize> print =
      pictureFormatOf(path) == PictureFormat::Png
          ? std::nullopt
          : std::optional<PrintSize>(PrintSize{settings.m_dSpecWidth, settings.m_dSpecHeight,
                                               settings.m_bSpecInches != 0.0});
  // An empty string means the file was written; any other text is the reason shown to the user.
  const QString failure = exportWidgets(path, {_spectrogramView, _pitchView}, print);
  if (failure.isEmpty()) return true;
  m_session->alert(tr("Error in exporting the picture"), failure, tr("OK"));
  return false;
}
