#include "mainWindowController.h"

#include "VeltranoApplication.h"
#include "document/MyDocument.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/common/Alerts.h"
#include "ui/dataentry/dataentryGraphicalController.h"
#include "ui/dataentry/dataentryTraceContoller.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

// The window opens 1200 x 400 with its lower left corner 800 points above the screen's bottom.
constexpr int kOpeningWidth = 1200;
constexpr int kOpeningHeight = 400;
constexpr int kOpeningBottomFromScreenBottom = 800;

QString toQString(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

} // namespace

mainWindowController::mainWindowController(VeltranoApplication& application,
                                           std::shared_ptr<DocumentSession> session,
                                           QWidget* parent)
    : QMainWindow(parent), m_application(application), m_session(std::move(session)),
      m_table(new mainTable(*m_session, this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setCentralWidget(m_table);
  m_session->addWindow(this);
  buildMenus();
  connect(m_session.get(), &DocumentSession::documentChanged, this, [this] {
    refreshTitle();
    validateCommands();
  });
  connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &mainWindowController::validateCommands);
  connect(m_session.get(), &DocumentSession::statusMessage, this,
          [this](const QString& message) { statusBar()->showMessage(message, 10000); });
  // The table stays usable while the signal is made; the status bar says what is going on.
  connect(m_session.get(), &DocumentSession::synthesisRunning, this, [this](bool running) {
    if (running)
      statusBar()->showMessage(tr("Synthesizing..."));
    else if (statusBar()->currentMessage() == tr("Synthesizing..."))
      statusBar()->clearMessage();
  });
  refreshTitle();
  validateCommands();
  placeAtOpeningFrame();
}

mainWindowController::~mainWindowController() = default;

MyDocument& mainWindowController::document() const {
  return m_session->document();
}

QString mainWindowController::displayName() const {
  return m_session->displayName();
}

void mainWindowController::refreshTitle() {
  setWindowTitle(displayName() + QStringLiteral("[*]"));
  setWindowModified(document().isDocumentEdited());
}

void mainWindowController::placeAtOpeningFrame() {
  resize(kOpeningWidth, kOpeningHeight);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const int top = available.bottom() + 1 - kOpeningBottomFromScreenBottom - kOpeningHeight;
  move(available.left(), std::max(available.top(), top));
}

QAction* mainWindowController::addCommand(QMenu& menu, const QString& title, const char* name,
                                          const QKeySequence& shortcut) {
  QAction* action = menu.addAction(title);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  return action;
}

void mainWindowController::addSessionCommand(QMenu& menu, const char* name) {
  menu.addAction(m_session->action(QString::fromLatin1(name)));
}

QAction* mainWindowController::command(const QString& name) const {
  for (const QMenu* menu : menuBar()->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (action->objectName() == name) return action;
  return nullptr;
}

void mainWindowController::validateCommands() {
  m_session->validateActions();
  for (const QMenu* menu : menuBar()->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (!action->objectName().isEmpty() && !m_session->actions().contains(action))
        action->setEnabled(m_table->validateMenuItem(*action));
}

void mainWindowController::buildMenus() {
  mainTable* table = m_table;
  QMenu* file = menuBar()->addMenu(tr("&File"));
  connect(addCommand(*file, tr("&New"), "newDocument:", QKeySequence::New), &QAction::triggered,
          &m_application, [this] { m_application.newDocument(); });
  connect(addCommand(*file, tr("&Open..."), "openDocument:", QKeySequence::Open),
          &QAction::triggered, &m_application, [this] { m_application.openDocumentDialog(this); });
  file->addSeparator();
  connect(addCommand(*file, tr("&Close"), "performClose:", QKeySequence::Close),
          &QAction::triggered, this, &QWidget::close);
  connect(addCommand(*file, tr("&Save"), "saveDocument:", QKeySequence::Save), &QAction::triggered,
          this, &mainWindowController::saveDocument);
  connect(addCommand(*file, tr("Save &As..."), "saveDocumentAs:", QKeySequence::SaveAs),
          &QAction::triggered, this, [this] { saveDocumentAs(); });
  connect(addCommand(*file, tr("Save Selected &Only..."), "_saveSelectedOnly:"),
          &QAction::triggered, this, &mainWindowController::saveSelectedOnly);
  addSessionCommand(*file, "revertDocumentToSaved:");
  addSessionCommand(*file, "_fileSaveAudio:");
  file->addSeparator();
  connect(addCommand(*file, tr("Revert to &Default Configuration..."),
                     "_fileRevertDefaultConfiguration:"),
          &QAction::triggered, &m_application,
          &VeltranoApplication::fileRevertDefaultConfiguration);
  file->addSeparator();
  connect(addCommand(*file, tr("&Quit"), "terminate:", QKeySequence::Quit), &QAction::triggered,
          qApp, &QApplication::closeAllWindows);

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  addSessionCommand(*edit, "undo:");
  addSessionCommand(*edit, "redo:");
  edit->addSeparator();
  connect(addCommand(*edit, tr("&Add Frames..."), "_editAddColumns:"), &QAction::triggered, table,
          &mainTable::editAddColumns);
  connect(addCommand(*edit, tr("Re&move Frames"), "_editRemoveColumns:"), &QAction::triggered,
          table, &mainTable::editRemoveColumns);
  connect(addCommand(*edit, tr("Select &All"), "selectAll:", QKeySequence::SelectAll),
          &QAction::triggered, table, &QTableView::selectAll);

  QMenu* anchors = menuBar()->addMenu(tr("&Anchors"));
  connect(addCommand(*anchors, tr("Remove &All Anchors"), "_anchorRemoveAll:"), &QAction::triggered,
          table, &mainTable::anchorRemoveAll);
  connect(addCommand(*anchors, tr("Remove Anchors of &Selected Rows"), "_anchorRemoveSelection:"),
          &QAction::triggered, table, &mainTable::anchorRemoveSelection);
  anchors->addSeparator();
  connect(addCommand(*anchors, tr("&Interpolate All"),
                     "_InterpolateAll:", QKeySequence(Qt::CTRL | Qt::Key_I)),
          &QAction::triggered, table, &mainTable::InterpolateAll);
  connect(addCommand(*anchors, tr("Interpolate Se&lected Rows"), "_InterpolateSelection:"),
          &QAction::triggered, table, &mainTable::InterpolateSelection);

  QMenu* play = menuBar()->addMenu(tr("&Play"));
  addSessionCommand(*play, "_PlayCurrent:");
  addSessionCommand(*play, "_PlayPrevious:");
  addSessionCommand(*play, "_PlayAudio:");

  QMenu* analysis = menuBar()->addMenu(tr("A&nalysis"));
  connect(addCommand(*analysis, tr("&Spectrogram and Pitch"), "_analysisSpectrogramPitch:"),
          &QAction::triggered, this,
          [this] { SpectrogramPitchController::open(*m_session, kCurrentChannel); });
  connect(addCommand(*analysis, tr("Spectrogram and Pitch of &Model"),
                     "_analysisSpectrogramPitchModel:"),
          &QAction::triggered, this,
          [this] { SpectrogramPitchController::open(*m_session, kModelChannel); });

  QMenu* dataEntry = menuBar()->addMenu(tr("&Data Entry"));
  connect(addCommand(*dataEntry, tr("&Graphical Data Entry"), "_dataentryGraphical:"),
          &QAction::triggered, this, [this] { dataentryGraphicalController::open(*m_session); });
  connect(addCommand(*dataEntry, tr("&Trace over Model"), "_dataentryTrace:"), &QAction::triggered,
          this, [this] { dataentryTraceContoller::open(*m_session); });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  connect(addCommand(*help, tr("&About Veltrano"), "_aboutApp:"), &QAction::triggered,
          &m_application, &VeltranoApplication::aboutAppCommand);

  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &mainWindowController::validateCommands);
}

bool mainWindowController::saveDocumentTo(const std::filesystem::path& path) {
  std::string error;
  if (document().saveToURL(path, &error) == 1) {
    refreshTitle();
    validateCommands();
    return true;
  }
  showAlertSheet(this, tr("Save Error"),
                 tr("The document could not be saved: %1").arg(QString::fromStdString(error)),
                 QStringLiteral("OK"));
  validateCommands();
  return false;
}

void mainWindowController::saveDocument() {
  if (document().fileURL.empty()) {
    saveDocumentAs();
    return;
  }
  saveDocumentTo(document().fileURL);
}

void mainWindowController::saveDocumentAs(std::function<void()> afterSave) {
  auto* panel = new QFileDialog(this, tr("Save"));
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setAcceptMode(QFileDialog::AcceptSave);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setNameFilter(tr("Parameter files (*.stk)"));
  panel->setDefaultSuffix(QStringLiteral("stk"));
  panel->setWindowModality(Qt::WindowModal);
  const QString folder = document().fileURL.empty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : toQString(document().fileURL.parent_path());
  panel->setDirectory(folder);
  panel->selectFile(document().fileURL.empty() ? displayName() + QStringLiteral(".stk")
                                               : displayName());
  connect(panel, &QFileDialog::fileSelected, this, [this, afterSave](const QString& chosen) {
    if (saveDocumentTo(std::filesystem::path(chosen.toStdString())) && afterSave) afterSave();
  });
  panel->open();
}

void mainWindowController::saveSelectedOnly() {
  document().m_bSaveAll = 0;
  saveDocumentAs();
}

void mainWindowController::closeEvent(QCloseEvent* event) {
  if (!mayClose()) {
    event->ignore();
    return;
  }
  // The document closes with this window, and its other windows with it.
  m_session->closeWindows(this);
  event->accept();
}

bool mainWindowController::mayClose() {
  if (!document().isDocumentEdited()) return true;
  QMessageBox box(QMessageBox::Warning, tr("Veltrano"),
                  tr("Do you want to save the changes made to \"%1\"?").arg(displayName()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setInformativeText(tr("Your changes will be lost if you don't save them."));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
  case QMessageBox::Discard:
    return true;
  case QMessageBox::Save:
    if (document().fileURL.empty()) {
      saveDocumentAs([this] { close(); });
      return false;
    }
    return saveDocumentTo(document().fileURL);
  default:
    return false;
  }
}
