#include "VeltranoApplication.h"

#include "aboutApp.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"
#include "mainWindowController.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

QString gAppPath;

namespace {

void showOpenFailure(const QString& reason) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error in reading the file"), reason);
  box.addButton(QStringLiteral("Close"), QMessageBox::AcceptRole);
  box.exec();
}

QAction* addCommand(QMenu& menu, const QString& title, const char* command,
                    const QKeySequence& shortcut = {}) {
  QAction* action = menu.addAction(title);
  action->setObjectName(QString::fromLatin1(command));
  action->setShortcut(shortcut);
  return action;
}

} // namespace

VeltranoApplication::VeltranoApplication(QObject* parent) : QObject(parent) {}

QString VeltranoApplication::nextUntitledName() {
  ++m_untitledCount;
  return m_untitledCount == 1 ? tr("Untitled") : tr("Untitled %1").arg(m_untitledCount);
}

mainWindowController* VeltranoApplication::newDocument() {
  return makeWindowControllers(std::make_unique<MyDocument>(), nextUntitledName());
}

mainWindowController*
VeltranoApplication::makeWindowControllers(std::unique_ptr<MyDocument> document,
                                           const QString& displayName) {
  try {
    document->buildFrameTable();
    auto* window = new mainWindowController(std::move(document), displayName);
    installMenus(*window->menuBar());
    window->show();
    return window;
  } catch (const VeltranoError& e) {
    showOpenFailure(QString::fromStdString(e.reason));
  } catch (const std::exception& e) {
    showOpenFailure(QString::fromLocal8Bit(e.what()));
  }
  return nullptr;
}

void VeltranoApplication::aboutAppCommand() {
  auto* about = new aboutApp();
  about->adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    about->move(screen->availableGeometry().center() - about->rect().center());
  about->show();
  about->raise();
  about->activateWindow();
}

void VeltranoApplication::installMenus(QMenuBar& menuBar) {
  QMenu* file = menuBar.addMenu(tr("&File"));
  connect(addCommand(*file, tr("&New"), "newDocument:", QKeySequence::New), &QAction::triggered,
          this, [this] { newDocument(); });
  file->addSeparator();
  QWidget* window = menuBar.window();
  connect(addCommand(*file, tr("&Close"), "performClose:", QKeySequence::Close),
          &QAction::triggered, window, &QWidget::close);
  connect(addCommand(*file, tr("&Quit"), "terminate:", QKeySequence::Quit), &QAction::triggered,
          qApp, &QApplication::closeAllWindows);

  QMenu* help = menuBar.addMenu(tr("&Help"));
  connect(addCommand(*help, tr("&About Veltrano"), "_aboutApp:"), &QAction::triggered, this,
          &VeltranoApplication::aboutAppCommand);
}
