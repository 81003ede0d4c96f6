/*
 * Shows one document in a window: the frame table fills the centre, and the menus send each
 * command to the table, to the document's session or to the application. The session is shared, so
 * its signals bring changes made elsewhere back here, where they refresh the title, the status bar
 * and the enabled state of the commands. Saving narrows down to saveDocumentTo, whichever command
 * started it, with questions about replacing files asked on the way. Panels open without blocking,
 * so what follows a choice runs from their signals. Closing first settles unsaved changes, then
 * closes the document's other windows.
 */
#include "mainWindowController.h"

#include "RecentFiles.h"
#include "VeltranoApplication.h"
#include "document/AtomicFile.h"
#include "document/MyDocument.h"
#include "ui/analysis/CompareWithModelWindow.h"
#include "ui/analysis/FFTLPCController.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/common/Alerts.h"
#include "ui/common/FileChooser.h"
#include "ui/dataentry/CopySynthesisProgress.h"
#include "ui/dataentry/dataentryGraphicalController.h"
#include "ui/dataentry/dataentryTraceContoller.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"
#include "ui/settings/ConfigurationCommands.h"
#include "ui/settings/SettingsCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>
#include <fstream>
#include <string_view>
#include <utility>

namespace {

// The window opens 1200 x 400 with its lower left corner 800 points above the screen's bottom.
constexpr int kOpeningWidth = 1200;
// A minimum, not a fixed height: placeAtOpeningFrame takes the table's full height when that is
// larger, and the screen's available height caps both.
constexpr int kOpeningHeight = 400;
constexpr int kOpeningBottomFromScreenBottom = 800;

// QString::fromStdString reads the bytes as UTF-8, and toStdString writes UTF-8 on the way back,
// so names survive the round trip where the narrow path encoding is UTF-8.
QString toQString(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// The local files among dropped data.
std::vector<std::filesystem::path> droppedFiles(const QMimeData* data) {
  std::vector<std::filesystem::path> files;
  // Data without URLs gives an empty list, which the drag and drop handlers take as nothing to
  // accept. Remote URLs are left out below, so a mixed drop yields its local files alone.
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
  return files;
}

// Whether `path` names a recording: a .wav name, or a file that is a RIFF/WAVE file.
bool isRecording(const std::filesystem::path& path) {
  // The name is enough, whether or not the file exists: a save target such as vowel.WAV counts as
  // a recording before anything has been written there.
  if (QString::fromStdString(path.extension().string()).compare(".wav", Qt::CaseInsensitive) == 0)
    return true;
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  // A file that cannot be opened or has fewer than 12 bytes fails the count and is no recording.
  // Bytes 0 to 3 and 8 to 11 are compared; bytes 4 to 7 hold a length that differs from file to
  // file. The views carry explicit lengths because the buffer has no terminating zero.
  return in.gcount() == sizeof head && std::string_view(head, 4) == "RIFF" &&
         std::string_view(head + 8, 4) == "WAVE";
}

} // namespace

// The table is built from m_session because the parameter has been moved from by then. Members are
// initialized in the order the class declares them, so m_session must stay declared before
// m_table.
mainWindowController::mainWindowController(VeltranoApplication& application,
                                           std::shared_ptr<DocumentSession> session,
                                           const std::filesystem::path& openedFrom,
                                           bool locationChosen, QWidget* parent)
    : QMainWindow(parent), m_application(application), m_session(std::move(session)),
      m_openedFrom(openedFrom), m_locationChosen(locationChosen),
      m_table(new mainTable(m_session, this)) {
  // An accepted close also deletes the window, so code that keeps a pointer to it needs one that
  // notices the deletion, such as QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setAcceptDrops(true);
  setCentralWidget(m_table);
  m_session->addWindow(this);
  buildMenus();
  // With this window as the context object, the connection ends when the window is destroyed,
  // although the session may live on for other holders.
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
    // This message has no timeout, since nobody knows how long the synthesis takes. When it ends,
    // the text is cleared only if it is still the one on show, so that a later message, such as a
    // save confirmation, keeps its ten seconds. Both places must use the same text for the
    // comparison to work.
    if (running)
      statusBar()->showMessage(tr("Synthesizing..."));
    else if (statusBar()->currentMessage() == tr("Synthesizing..."))
      statusBar()->clearMessage();
  });
  // These come after buildMenus because validateCommands walks the menus' actions; before it there
  // would be nothing to enable or disable.
  refreshTitle();
  validateCommands();
  placeAtOpeningFrame();
}

mainWindowController::~mainWindowController() = default;

const MyDocument& mainWindowController::document() const {
  return m_session->document();
}

QString mainWindowController::displayName() const {
  return m_session->displayName();
}

void mainWindowController::refreshTitle() {
  // Qt shows the [*] marker as an asterisk while the window is flagged as modified and hides it
  // otherwise. The marker has to be in the title for the flag on the next line to show.
  setWindowTitle(displayName() + QStringLiteral("[*]"));
  setWindowModified(document().isDocumentEdited());
}

void mainWindowController::placeAtOpeningFrame() {
  // Tall enough for every row of the table, menu, header, scroll bar and status bar included,
  // where the screen has the room.
  const int tableHeight = m_table->horizontalHeader()->sizeHint().height() +
                          m_table->verticalHeader()->length() + 2 * m_table->frameWidth() +
                          m_table->horizontalScrollBar()->sizeHint().height();
  const int wanted = std::max(kOpeningHeight, tableHeight + menuBar()->sizeHint().height() +
                                                  statusBar()->sizeHint().height());
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen there is nothing to cap the height or to place the window against, so only
  // the size is set.
  if (!screen) {
    resize(kOpeningWidth, wanted);
    return;
  }
  const QRect available = screen->availableGeometry();
  // Capping the height here also keeps the clamp below valid: its upper bound, bottom + 1 -
  // height, can then not fall under the available top.
  const int height = std::min(wanted, available.height());
  resize(kOpeningWidth, height);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. With an available area
  // from 0 to 1439 and a height of 400, the top is 1440 - 800 - 400 = 240. With an area from 0 to
  // 1079 it would be -120, which the clamp raises to 0.
  const int top = available.bottom() + 1 - kOpeningBottomFromScreenBottom - height;
  move(available.left(), std::clamp(top, available.top(), available.bottom() + 1 - height));
}

// The object name is the command's identity: command() looks it up and validateCommands skips
// actions without one. It must therefore be unique within the window's menus, while the title may
// be translated freely. The menu owns the new action.
QAction* mainWindowController::addCommand(QMenu& menu, const QString& title, const char* name,
                                          const QKeySequence& shortcut) {
  QAction* action = menu.addAction(title);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  return action;
}

void mainWindowController::addSessionCommand(QMenu& menu, const char* name) {
  // The menu shows the session's own action and does not take ownership of it. Its enabled state
  // is thus the same in every menu that holds it.
  menu.addAction(m_session->action(QString::fromLatin1(name)));
}

QAction* mainWindowController::command(const QString& name) const {
  // The search for child menus is recursive, so commands in submenus such as Import are found too.
  // The first action with the name wins, and an unknown name gives null.
  for (const QMenu* menu : menuBar()->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (action->objectName() == name) return action;
  return nullptr;
}

// The work is split by owner: the session judges its shared actions, and the table judges the
// window's other named actions. Separators, submenu titles and the entries of Open Recent have no
// object name and keep the state they were given.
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
  // The lambda captures this window although its context is the application. That holds because
  // the sending action belongs to the window's menu and is destroyed with it.
  connect(addCommand(*file, tr("&New"), "newDocument:", QKeySequence::New), &QAction::triggered,
          &m_application, [this] { m_application.newDocument(); });
  connect(addCommand(*file, tr("&Open..."), "openDocument:", QKeySequence::Open),
          &QAction::triggered, &m_application, [this] { m_application.openDocumentDialog(this); });
  QMenu* recent = file->addMenu(tr("Open &Recent"));
  recent->setObjectName(QStringLiteral("openRecent:"));
  // The list is filled each time the submenu is about to show, so it includes files that other
  // windows have added since.
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(*recent); });
  file->addSeparator();
  connect(addCommand(*file, tr("&Close"), "performClose:", QKeySequence::Close),
          &QAction::triggered, this, &QWidget::close);
  connect(addCommand(*file, tr("&Save"), "saveDocument:", QKeySequence::Save), &QAction::triggered,
          this, &mainWindowController::saveDocument);
  QAction* saveAs = addCommand(*file, tr("Save &As..."), "saveDocumentAs:");
  // Not every desktop binds the standard Save As key: Ctrl+Shift+S always works.
  QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
  // The key goes to the front because the first shortcut in the list is the primary one, shown in
  // the menu. If the desktop binds nothing to Save As, it is the only entry; if the desktop
  // already lists it, the order stays as it was.
  if (!saveAsKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)))
    saveAsKeys.prepend(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  saveAs->setShortcuts(saveAsKeys);
  // The lambda drops the checked flag that triggered sends, which does not fit the afterSave
  // parameter.
  connect(saveAs, &QAction::triggered, this, [this] { saveDocumentAs(); });
  connect(addCommand(*file, tr("Save Selected &Only..."), "_saveSelectedOnly:"),
          &QAction::triggered, this, &mainWindowController::saveSelectedOnly);
  addSessionCommand(*file, "revertDocumentToSaved:");
  addSessionCommand(*file, "_fileSaveAudio:");
  QMenu* importMenu = file->addMenu(tr("&Import"));
  connect(addCommand(*importMenu, tr("Praat &KlattGrid..."), "_fileImportKlattGrid:"),
          &QAction::triggered, this, [this] { m_application.importKlattGridDialog(this); });
  QMenu* exportMenu = file->addMenu(tr("E&xport"));
  addSessionCommand(*exportMenu, "_fileExportKlattGrid:");
  connect(addCommand(*file, tr("&Load Model..."), "loadModel:"), &QAction::triggered, this,
          &mainWindowController::loadModel);
  file->addSeparator();
  connect(addCommand(*file, tr("Load Con&figuration..."), "_fileLoadConfiguration:"),
          &QAction::triggered, this, [this] { fileLoadConfiguration(this, *m_session); });
  connect(addCommand(*file, tr("Save Confi&guration..."), "_fileSaveConfiguration:"),
          &QAction::triggered, this, [this] { fileSaveConfiguration(this, *m_session); });
  file->addSeparator();
  // Quitting goes through closing the windows, so closeEvent can ask about unsaved changes. A
  // window whose question is cancelled stays open, and the program keeps running with it.
  connect(addCommand(*file, tr("&Quit"), "terminate:", QKeySequence::Quit), &QAction::triggered,
          qApp, &QApplication::closeAllWindows);
  // Apart at the bottom: it ends the workstation.
  file->addSeparator();
  connect(addCommand(*file, tr("Revert to &Default Configuration..."),
                     "_fileRevertDefaultConfiguration:"),
          &QAction::triggered, &m_application,
          &VeltranoApplication::fileRevertDefaultConfiguration);

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  addSessionCommand(*edit, "undo:");
  addSessionCommand(*edit, "redo:");
  edit->addSeparator();
  connect(addCommand(*edit, tr("&Add Frames..."), "_editAddColumns:"), &QAction::triggered, table,
          &mainTable::editAddColumns);
  connect(addCommand(*edit, tr("Re&move Frames"), "_editRemoveColumns:"), &QAction::triggered,
          table, &mainTable::editRemoveColumns);
  connect(addCommand(*edit, tr("&Copy"), "copy:", QKeySequence::Copy), &QAction::triggered, table,
          &mainTable::copy);
  connect(addCommand(*edit, tr("&Paste"), "paste:", QKeySequence::Paste), &QAction::triggered,
          table, &mainTable::paste);
  connect(addCommand(*edit, tr("Select &All"), "selectAll:", QKeySequence::SelectAll),
          &QAction::triggered, table, &QTableView::selectAll);
  edit->addSeparator();
  connect(addCommand(*edit, tr("&Rows..."), "_editRows:"), &QAction::triggered, this,
          [this] { openParameterDisplaySettings(this, *m_session); });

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
  QAction* fftlpc = addCommand(*analysis, tr("&FFT/LPC"), "_analysisFFTLPC:");
  fftlpc->setStatusTip(tr("The spectra of the selected frame, or of the current cell's frame "
                          "(any frame but the first)"));
  fftlpc->setToolTip(fftlpc->statusTip());
  // The frame is looked up when the command runs, so it follows the selection at that moment and
  // not the one at the time the menu was built.
  connect(fftlpc, &QAction::triggered, this,
          [this] { FFTLPCController::open(*m_session, m_table->analysedColumn()); });
  connect(addCommand(*analysis, tr("&Spectrogram and Pitch"), "_analysisSpectrogramPitch:"),
          &QAction::triggered, this,
          [this] { SpectrogramPitchController::open(*m_session, kCurrentChannel); });
  connect(addCommand(*analysis, tr("Spectrogram and Pitch of &Model"),
                     "_analysisSpectrogramPitchModel:"),
          &QAction::triggered, this,
          [this] { SpectrogramPitchController::open(*m_session, kModelChannel); });
  connect(addCommand(*analysis, tr("&Compare with Model"), "_analysisCompareWithModel:"),
          &QAction::triggered, this, [this] { CompareWithModelWindow::open(*m_session); });

  QMenu* dataEntry = menuBar()->addMenu(tr("&Data Entry"));
  connect(addCommand(*dataEntry, tr("&Graphical Data Entry"), "_dataentryGraphical:"),
          &QAction::triggered, this, [this] { dataentryGraphicalController::open(*m_session); });
  connect(addCommand(*dataEntry, tr("&Trace over Model"), "_dataentryTrace:"), &QAction::triggered,
          this, [this] { dataentryTraceContoller::open(*m_session); });
  connect(addCommand(*dataEntry, tr("&Copy Synthesis"), "_dataentryCopySynthesis:"),
          &QAction::triggered, this, [this] { CopySynthesisProgress::start(*m_session, this); });

  QMenu* options = menuBar()->addMenu(tr("&Options"));
  connect(addCommand(*options, tr("&Parameters..."), "_optionsParameters:"), &QAction::triggered,
          this, [this] { openParameterDisplaySettings(this, *m_session); });
  connect(addCommand(*options, tr("&File..."), "_optionsFile:"), &QAction::triggered, this,
          [this] { openFileSettings(this, *m_session); });
  options->addSeparator();
  connect(addCommand(*options, tr("FFT/&LPC..."), "_optionsFFTLPC:"), &QAction::triggered, this,
          [this] { openFFTLPCSettings(this, *m_session); });
  connect(addCommand(*options, tr("&Spectrogram..."), "_optionsSpectrogram:"), &QAction::triggered,
          this, [this] { openSpectrogramSettings(this, *m_session); });
  connect(addCommand(*options, tr("P&itch..."), "_optionsPitch:"), &QAction::triggered, this,
          [this] { openPitchSettings(this, *m_session); });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  connect(addCommand(*help, tr("&About Veltrano"), "_aboutApp:"), &QAction::triggered,
          &m_application, &VeltranoApplication::aboutAppCommand);

  // This loop has to stay after the last menu is added, since it reaches only menus that exist by
  // now. Shortcuts work without a menu being opened, which is why changes of the document and of
  // the selection validate the commands as well.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &mainWindowController::validateCommands);
}

// True means the save must stop and the user has already been told why, so callers return without
// an alert of their own.
bool mainWindowController::refusedAsRecording(const std::filesystem::path& path) {
  if (!isRecording(path)) return false;
  showAlertSheet(this, tr("Save Error"),
                 tr("\"%1\" is a recording: a table is saved as a parameter file (.stk) of its "
                    "own, never over a recording.")
                     .arg(QString::fromStdString(path.filename().string())),
                 QStringLiteral("OK"));
  return true;
}

bool mainWindowController::saveAsParameterFile(std::filesystem::path path) {
  // The check comes before the suffix is added: vowel.wav is refused here instead of turning into
  // vowel.wav.stk.
  if (refusedAsRecording(path)) return false;
  // The suffix is appended, not exchanged, so vowel.txt becomes vowel.txt.stk. The comparison is
  // case-sensitive.
  if (path.extension() != ".stk") {
    path += ".stk";
    // The panel asked about the name as typed, not about this one.
    std::error_code ec;
    // The error_code overload does not throw. A path that cannot be examined counts as not
    // existing, and the save that follows reports the trouble.
    if (std::filesystem::exists(path, ec) && !askToReplace(path)) return false;
  }
  return saveDocumentTo(path);
}

bool mainWindowController::saveDocumentTo(const std::filesystem::path& path) {
  // Permission to overwrite a read-only file is passed on only after the user has agreed to it for
  // this path. Declining returns false without an alert, since nothing has failed.
  const bool readOnly = isReadOnlyButReplaceable(path);
  if (readOnly && !askToOverwriteReadOnly(path)) return false;
  std::string error;
  // The session tells the document's other windows, which follow its name.
  if (m_session->saveTo(path, &error,
                        readOnly ? ReadOnlyTarget::Overwrite : ReadOnlyTarget::Refuse)) {
    // From here on Save writes to this file without asking whether to replace it; saveDocument
    // asks only while this is false.
    m_locationChosen = true;
    RecentFiles().add(path);
    statusBar()->showMessage(tr("Saved %1").arg(toQString(path)), 10000);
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

// Returns true only if the file has been written by the time it returns. Without a file name the
// panel is merely opened, and false says that the outcome is still to come. mayClose relies on
// this and handles the nameless case itself.
bool mainWindowController::saveDocument() {
  if (document().fileURL.empty()) {
    saveDocumentAs();
    return false;
  }
  // The first save of a table made for a recording must not silently replace a table saved
  // for it before.
  std::error_code ec;
  if (!m_locationChosen && std::filesystem::exists(document().fileURL, ec) &&
      !askToReplace(document().fileURL))
    return false;
  return saveDocumentTo(document().fileURL);
}

bool mainWindowController::askToReplace(const std::filesystem::path& path) {
  return confirmWriting(
      tr("\"%1\" already exists.").arg(QString::fromStdString(path.filename().string())),
      tr("Replace it with this table?"), tr("Replace"));
}

bool mainWindowController::confirmWriting(const QString& text, const QString& question,
                                          const QString& button) {
  QMessageBox box(QMessageBox::Warning, tr("Veltrano"), text, QMessageBox::NoButton, this);
  box.setInformativeText(question);
  QPushButton* write = box.addButton(button, QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  // Cancel is the default, so pressing Enter by habit leaves the existing file alone. The clicked
  // button is compared by pointer because exec gives no standard value for a custom button.
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == write;
}

bool mainWindowController::askToOverwriteReadOnly(const std::filesystem::path& path) {
  return confirmWriting(
      tr("\"%1\" is read-only.").arg(QString::fromStdString(path.filename().string())),
      tr("Write this table over it anyway?"), tr("Overwrite"));
}

// The panel is returned unopened, so that the caller can connect fileSelected before calling open.
// It deletes itself when closed, and callers must not keep the pointer.
QFileDialog* mainWindowController::parameterFilePanel(const QString& title) {
  auto* panel = new QFileDialog(this, title);
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setAcceptMode(QFileDialog::AcceptSave);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setNameFilter(tr("Parameter files (*.stk)"));
  panel->setDefaultSuffix(QStringLiteral("stk"));
  panel->setWindowModality(Qt::WindowModal);
  panel->setDirectory(document().fileURL.empty()
                          ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          : toQString(document().fileURL.parent_path()));
  return panel;
}

void mainWindowController::saveDocumentAs(std::function<void()> afterSave) {
  QFileDialog* panel = parameterFilePanel(tr("Save"));
  panel->selectFile(document().fileURL.empty() ? displayName() + QStringLiteral(".stk")
                                               : displayName());
  // afterSave is copied into the connection because this method returns long before the user
  // chooses. It runs only after a successful save; cancelling the panel, declining a question or a
  // failed write drops it.
  connect(panel, &QFileDialog::fileSelected, this, [this, afterSave](const QString& chosen) {
    if (saveAsParameterFile(std::filesystem::path(chosen.toStdString())) && afterSave) afterSave();
  });
  panel->open();
}

void mainWindowController::fillRecentMenu(QMenu& menu) {
  // Clearing deletes the entries of the previous showing along with their connections, so nothing
  // piles up from one opening to the next.
  menu.clear();
  const QStringList files = RecentFiles().files();
  for (const QString& file : files)
    connect(
        menu.addAction(QFileInfo(file).fileName()), &QAction::triggered, &m_application,
        [this, file] { m_application.openDocument(std::filesystem::path(file.toStdString())); });
  if (files.isEmpty()) menu.addAction(tr("No Recent Files"))->setEnabled(false);
  menu.addSeparator();
  QAction* clear = menu.addAction(tr("&Clear Menu"));
  clear->setEnabled(!files.isEmpty());
  connect(clear, &QAction::triggered, this, [] { RecentFiles().clear(); });
}

void mainWindowController::dragEnterEvent(QDragEnterEvent* event) {
  // Without acceptance here Qt does not deliver the drop, so dropEvent sees only drags that
  // carried at least one local file.
  if (!droppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void mainWindowController::dropEvent(QDropEvent* event) {
  const std::vector<std::filesystem::path> files = droppedFiles(event->mimeData());
  if (files.empty()) return;
  event->acceptProposedAction();
  for (const std::filesystem::path& file : files) {
    // The question is put only for recordings. Parameter files, and recordings the user does not
    // want as the model, open as documents. Several dropped recordings are asked about one by one.
    if (isRecording(file) && askToLoadAsModel(file))
      m_session->loadModel(file);
    else
      m_application.openDocument(file);
  }
}

bool mainWindowController::askToLoadAsModel(const std::filesystem::path& recording) {
  QMessageBox box(QMessageBox::Question, tr("Veltrano"),
                  tr("Load \"%1\" as the model of \"%2\"?")
                      .arg(QString::fromStdString(recording.filename().string()), displayName()),
                  QMessageBox::NoButton, this);
  box.setInformativeText(tr("The table stays as it is. Or open the recording as a document of "
                            "its own, with a new table."));
  // The other button is the only one with the reject role, so Escape counts as clicking it:
  // dismissing the question opens the recording as a document and leaves this one's model alone.
  QPushButton* model = box.addButton(tr("Load as Model"), QMessageBox::AcceptRole);
  box.addButton(tr("Open as New Document"), QMessageBox::RejectRole);
  box.setDefaultButton(model);
  box.exec();
  return box.clickedButton() == model;
}

void mainWindowController::loadModel() {
  QFileDialog* panel = existingFileChooser(
      this, tr("Load Model"), {tr("WAV recordings (*.wav *.WAV)"), tr("All files (*)")});
  panel->setDirectory(document().fileURL.empty()
                          ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          : toQString(document().fileURL.parent_path()));
  // The model is loaded from the signal, after this method has returned; cancelling the panel
  // leaves the present model in place.
  connect(panel, &QFileDialog::fileSelected, this, [this](const QString& chosen) {
    m_session->loadModel(std::filesystem::path(chosen.toStdString()));
  });
  panel->open();
}

void mainWindowController::saveSelectedOnly() {
  QFileDialog* panel = parameterFilePanel(tr("Save Selected Only"));
  connect(panel, &QFileDialog::fileSelected, this, [this](const QString& chosen) {
    exportSelectedOnly(std::filesystem::path(chosen.toStdString()));
  });
  panel->open();
}

// Unlike saveDocumentTo, this leaves m_locationChosen, the recent files and the title untouched:
// the export is a side copy, and Save still goes to the document's own file.
bool mainWindowController::exportSelectedOnly(const std::filesystem::path& path) {
  if (refusedAsRecording(path)) return false;
  std::string error;
  if (m_session->exportShownParameters(path, &error)) {
    statusBar()->showMessage(tr("Saved the shown parameters in %1").arg(toQString(path)), 10000);
    return true;
  }
  showAlertSheet(this, tr("Save Error"),
                 tr("The parameters could not be saved: %1").arg(QString::fromStdString(error)),
                 QStringLiteral("OK"));
  return false;
}

// Closes the window without asking about unsaved changes, so the caller must have settled that
// question already. The flag has to be set before close, which runs closeEvent at once.
void mainWindowController::closeAnswered() {
  m_closeAnswered = true;
  close();
}

void mainWindowController::closeEvent(QCloseEvent* event) {
  // The exchange resets the flag on every attempt, so one answer covers one close and a later one
  // asks again. The other windows are closed only after this test, which means that cancelling
  // leaves them all open.
  if (!std::exchange(m_closeAnswered, false) && !mayClose()) {
    event->ignore();
    return;
  }
  // The document closes with this window, and its other windows with it.
  m_session->closeWindows(this);
  event->accept();
}

// Decides whether the window may close at this moment. False covers both a cancelled close and one
// that will be tried again once a file has been chosen.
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
      // The close is refused for now because the panel has only been opened. Once the table is
      // saved, close runs closeEvent a second time, and that passes without a question if the
      // document no longer counts as edited. If the save does not happen, the window simply stays.
      saveDocumentAs([this] { close(); });
      return false;
    }
    // A failed write or a declined replacement gives false, so the window stays open with its
    // changes.
    return saveDocument();
  default:
    return false;
  }
}
