#include "dataentryGraphicalController.h"

#include "ColorWell.h"
#include "ui/document/DocumentSession.h"
#include "viewF0.h"
#include "viewFormants.h"
#include "viewOthers.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <string_view>

namespace {

// What each chooser makes each view draw; a name a view does not know leaves it nothing.
struct ChooserEntry {
  const char* objectName;
  const char* title;
  std::string_view f0View;
  std::string_view formantView;
  std::string_view amplitudeView;
};

constexpr std::array<ChooserEntry, kChooserCount> kChooserEntries{{
    {"_F0", "F0", "f0", "f0", "f0"},
    {"_F1", "F1", "f1", "f1", "a1f"},
    {"_F2", "F2", "f2", "f2", "a2f"},
    {"_F3", "F3", "f3", "f3", "a3f"},
    {"_F4", "F4", "f4", "f4", "a4f"},
    {"_F5", "F5", "f5", "f5", "a5f"},
    {"_AV", "AV", "", "", "av"},
    {"_APV", "APV", "", "", "apv"},
    {"_A1F", "A1F", "", "", "a1f"},
    {"_A2F", "A2F", "", "", "a2f"},
    {"_A3F", "A3F", "", "", "a3f"},
    {"_A4F", "A4F", "", "", "a4f"},
    {"_A5F", "A5F", "", "", "a5f"},
}};

// The window's title is this followed by the document's name.
constexpr const char* kTitlePrefix = "data entry:: ";

// The window opens 800 x 400, its lower left corner 10 right of and 300 above the screen's.
constexpr int kOpeningLeft = 10;
constexpr int kOpeningBottom = 300;
constexpr int kOpeningWidth = 800;
constexpr int kOpeningHeight = 400;

// The layout's y counts up from the bottom edge; the widgets' counts down from the board's top.
QRect onBoard(const WindowBox& box, int boardHeight) {
  return {box.x, boardHeight - box.y - box.height, std::max(0, box.width), std::max(0, box.height)};
}

} // namespace

dataentryGraphicalController* dataentryGraphicalController::open(DocumentSession& session) {
  for (QWidget* window : session.windows())
    if (auto* earlier = qobject_cast<dataentryGraphicalController*>(window)) earlier->close();
  auto* window = new dataentryGraphicalController(session.shared_from_this());
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

dataentryGraphicalController::dataentryGraphicalController(std::shared_ptr<DocumentSession> session,
                                                           QWidget* parent)
    : QMainWindow(parent), m_session(std::move(session)), m_board(new QWidget(this)),
      m_viewF0(new viewF0(m_session, m_board)),
      m_viewFormants(new viewFormants(m_session, m_board)),
      m_viewOthers(new viewOthers(m_session, m_board)), m_choosers(new QButtonGroup(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_session->addWindow(this);
  setWindowTitle(QString::fromLatin1(kTitlePrefix) + m_session->displayName());
  setCentralWidget(m_board);
  m_board->installEventFilter(this);
  m_viewF0->setObjectName(QStringLiteral("_viewF0"));
  m_viewFormants->setObjectName(QStringLiteral("_viewFormants"));
  m_viewOthers->setObjectName(QStringLiteral("_viewOthers"));

  m_choosers->setExclusive(true);
  for (int c = 0; c < kChooserCount; ++c) {
    auto* button = new QPushButton(QString::fromLatin1(kChooserEntries[c].title), m_board);
    button->setObjectName(QString::fromLatin1(kChooserEntries[c].objectName));
    button->setCheckable(true);
    m_choosers->addButton(button, c);
  }
  connect(m_choosers, &QButtonGroup::idClicked, this,
          [this](int id) { choose(static_cast<Chooser>(id)); });

  const MyDocument& document = m_session->document();
  for (int entry = 0; entry < kColorWellCount; ++entry) {
    auto* well = new ColorWell(m_board);
    well->setObjectName(QStringLiteral("_colorF%1").arg(entry));
    well->setColor(document.m_ColorTracing[entry]);
    connect(well, &ColorWell::colorPicked, this,
            [this, entry](const RGBAColor& color) { chooseColor(entry, color); });
    m_colorWells[entry] = well;
  }

  buildMenus();
  connect(m_session.get(), &DocumentSession::timeGridChanged, this, &QWidget::close);
  placeAtOpeningFrame();
  choose(Chooser::F0);
}

dataentryGraphicalController::~dataentryGraphicalController() = default;

void dataentryGraphicalController::buildMenus() {
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addAction(m_session->action(QStringLiteral("undo:")));
  edit->addAction(m_session->action(QStringLiteral("redo:")));
  QMenu* play = menuBar()->addMenu(tr("&Play"));
  play->addAction(m_session->action(QStringLiteral("_PlayCurrent:")));
  play->addAction(m_session->action(QStringLiteral("_PlayPrevious:")));
  play->addAction(m_session->action(QStringLiteral("_PlayAudio:")));
  for (QMenu* menu : {edit, play})
    connect(menu, &QMenu::aboutToShow, m_session.get(), &DocumentSession::validateActions);
}

void dataentryGraphicalController::placeAtOpeningFrame() {
  resize(kOpeningWidth, kOpeningHeight);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const int top = available.bottom() + 1 - kOpeningBottom - kOpeningHeight;
  move(available.left() + kOpeningLeft, std::max(available.top(), top));
}

void dataentryGraphicalController::choose(Chooser chooser) {
  const ChooserEntry& entry = kChooserEntries[static_cast<int>(chooser)];
  m_choosers->button(static_cast<int>(chooser))->setChecked(true);
  m_viewF0->activeParameter(entry.f0View);
  m_viewFormants->activeParameter(entry.formantView);
  m_viewOthers->activeParameter(entry.amplitudeView);
}

void dataentryGraphicalController::chooseColor(int entry, const RGBAColor& color) {
  if (entry < 0 || entry >= kColorWellCount) return;
  m_colorWells[entry]->setColor(color);
  if (entry == 0)
    m_viewF0->setColor(color);
  else
    m_viewFormants->setColor(color, entry - 1);
}

bool dataentryGraphicalController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_board && event->type() == QEvent::Resize) specialWindowDidResize();
  return QMainWindow::eventFilter(watched, event);
}

void dataentryGraphicalController::specialWindowDidResize() {
  // The layout divides the whole window's height: the menu bar takes the room at the top that
  // a title bar takes in a window frame. The board shares the window's bottom edge.
  const int width = m_board->width();
  const int frameHeight = height();
  const auto place = [&](QWidget& widget, const WindowBox& box) {
    widget.setGeometry(onBoard(box, m_board->height()));
  };
  place(*m_viewF0, drawingViewBox(DrawingViewRow::F0, width, frameHeight));
  place(*m_viewFormants, drawingViewBox(DrawingViewRow::Formants, width, frameHeight));
  place(*m_viewOthers, drawingViewBox(DrawingViewRow::Amplitudes, width, frameHeight));
  for (int c = 0; c < kChooserCount; ++c)
    place(*m_choosers->button(c), chooserBox(static_cast<Chooser>(c), frameHeight));
  for (int entry = 0; entry < kColorWellCount; ++entry)
    place(*m_colorWells[entry], colorWellBox(entry, frameHeight));
}
