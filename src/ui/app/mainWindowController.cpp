#include "mainWindowController.h"

#include "document/MyDocument.h"
#include "ui/maintable/mainTable.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The window opens 1200 x 400 with its lower left corner 800 points above the screen's bottom.
constexpr int kOpeningWidth = 1200;
constexpr int kOpeningHeight = 400;
constexpr int kOpeningBottomFromScreenBottom = 800;

} // namespace

mainWindowController::mainWindowController(std::unique_ptr<MyDocument> document,
                                           const QString& displayName, QWidget* parent)
    : QMainWindow(parent), m_document(std::move(document)),
      m_table(new mainTable(*m_document, this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(displayName + QStringLiteral("[*]"));
  setCentralWidget(m_table);
  placeAtOpeningFrame();
}

mainWindowController::~mainWindowController() = default;

void mainWindowController::placeAtOpeningFrame() {
  resize(kOpeningWidth, kOpeningHeight);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const int top = available.bottom() + 1 - kOpeningBottomFromScreenBottom - kOpeningHeight;
  move(available.left(), std::max(available.top(), top));
}
