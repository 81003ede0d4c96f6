/*
 * Opens, creates and imports documents and gives each one a session and a main window.
 * openDocument first looks for a window that already shows the file, then reads it, pairs a
 * parameter file with the recording beside it, and hands the document to makeWindowControllers,
 * where new and imported documents end up as well. That method builds the session and window and
 * reports the warnings the document gathered while loading. m_windows holds weak pointers to the
 * windows, and openWindows reduces them to the visible ones, on which the search for open files
 * and the revert of the configuration rely.
 */
#include "VeltranoApplication.h"

#include "RecentFiles.h"
#include "aboutApp.h"
#include "document/ConfigurationFile.h"
#include "document/DocumentOpen.h"
#include "document/InputFile.h"
#include "document/KlattGridFile.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"
#include "mainWindowController.h"
#include "table/KlattGridExchange.h"
#include "ui/common/Alerts.h"
#include "ui/common/WindowCascade.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/Workstation.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <optional>

namespace {

void showOpenFailure(const QString& reason) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error in reading the file"), reason);
  box.addButton(QStringLiteral("Close"), QMessageBox::AcceptRole);
  box.exec();
}

void showCouldNotOpen(const std::filesystem::path& path, const std::string& reason) {
  QMessageBox box(QMessageBox::Critical, QObject::tr("Veltrano"),
                  QObject::tr("The file \"%1\" could not be opened.")
                      .arg(QString::fromStdString(path.string())),
                  QMessageBox::Ok);
  box.setInformativeText(QString::fromStdString(reason));
  box.exec();
}

// The workstation's documents start from the application's configuration file, which is
// written when it is missing.
DocumentConfiguration workstationConfiguration() {
  DocumentConfiguration configuration;
  // When there is no application path, configuration.file keeps its default.
  if (std::filesystem::path file = applicationConfigurationPath(); !file.empty())
    configuration.file = std::move(file);
  configuration.missing = MissingConfiguration::Create;
  return configuration;
}

QString fileName(const std::filesystem::path& path) {
  return QString::fromStdString(path.filename().string());
}

// The recording beside a parameter file: NAME.wav (or NAME.WAV), when there is one.
std::optional<std::filesystem::path> recordingBeside(const std::filesystem::path& table) {
  // Only the last extension is replaced, so take.1.stk leads to take.1.wav. The error code keeps
  // an unreadable folder from throwing; it counts as having no recording.
  for (const char* extension : {".wav", ".WAV"}) {
    std::filesystem::path recording = table;
    recording.replace_extension(extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(recording, ec)) return recording;
  }
  return std::nullopt;
}

enum class TableChoice { Saved, New, Cancel };

TableChoice askWhichTable(const std::filesystem::path& recording,
                          const std::filesystem::path& table) {
  QMessageBox box(QMessageBox::Question, QObject::tr("Veltrano"),
                  QObject::tr("\"%1\" holds a table saved for \"%2\".")
                      .arg(fileName(table), fileName(recording)));
  box.setInformativeText(QObject::tr("Open the saved table with this recording as its model, or "
                                     "start a new table for the recording?"));
  QPushButton* saved = box.addButton(QObject::tr("Open Saved Table"), QMessageBox::AcceptRole);
  QPushButton* fresh = box.addButton(QObject::tr("New Table"), QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(saved);
  box.exec();
  // Closing the box or pressing Escape matches neither button and so counts as Cancel.
  if (box.clickedButton() == saved) return TableChoice::Saved;
  if (box.clickedButton() == fresh) return TableChoice::New;
  return TableChoice::Cancel;
}

// equivalent compares the files themselves, so two spellings of a path or a link to the same file
// match. When a file does not exist it reports an error through ec and the answer is false.
bool samePlace(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

} // namespace

VeltranoApplication::VeltranoApplication(QObject* parent)
    : QObject(parent), m_workstation(std::make_shared<Workstation>()) {
  m_workstation->carry.setSameNoiseInEveryRun(storedSameNoiseInEverySynthesis());
}

// Windows still open hold their sessions, and the sessions the workstation.
VeltranoApplication::~VeltranoApplication() = default;

// A count of 1 gives "Untitled" and 2 gives "Untitled 2". The count is not lowered when a window
// closes, so a name is not given out twice.
QString VeltranoApplication::nextUntitledName() {
  ++m_untitledCount;
  return m_untitledCount == 1 ? tr("Untitled") : tr("Untitled %1").arg(m_untitledCount);
}

mainWindowController* VeltranoApplication::newDocument() {
  try {
    // The :: is needed to reach the free function, which the member of the same name hides.
    return makeWindowControllers(::newDocument(workstationConfiguration()), nextUntitledName());
  } catch (const VeltranoError& e) {
    showOpenFailure(QString::fromStdString(e.reason));
    return nullptr;
  }
}

mainWindowController*
VeltranoApplication::windowOpenedFrom(const std::filesystem::path& path) const {
  for (mainWindowController* window : openWindows())
    // A recording's table is that recording's document until it is saved under a name of its
    // own.
    if (samePlace(window->document().fileURL, path) ||
        (!window->locationChosen() && samePlace(window->openedFrom(), path)))
      return window;
  return nullptr;
}

// A file can appear more than once, for instance when a parameter file was opened from its own
// location: fileURL and openedFrom are then the same. Each session calls this through the callback
// set in makeWindowControllers.
std::vector<std::filesystem::path> VeltranoApplication::openDocumentFiles() const {
  std::vector<std::filesystem::path> files;
  for (mainWindowController* window : openWindows())
    for (const std::filesystem::path& file :
         {window->document().fileURL, window->document().modelURL, window->openedFrom()})
      if (!file.empty()) files.push_back(file);
  return files;
}

std::vector<mainWindowController*> VeltranoApplication::openWindows() const {
  std::vector<mainWindowController*> open;
  // A QPointer turns null when its window is deleted, so entries of closed windows do no harm
  // here. A window that is hidden but not yet deleted is left out too.
  for (const QPointer<mainWindowController>& window : m_windows)
    if (window && window->isVisible()) open.push_back(window);
  return open;
}

// Returns the window that shows the file, whether it is new or was open already, and null after a
// Cancel or a failure. Both callers, start and the open dialog, rely on errors being reported
// here.
mainWindowController* VeltranoApplication::openDocument(const std::filesystem::path& path) {
  if (mainWindowController* open = windowOpenedFrom(path)) {
    open->raise();
    open->activateWindow();
    return open;
  }
  try {
    std::unique_ptr<MyDocument> document = openDocumentFile(path, workstationConfiguration());
    QString status;
    // For a parameter file fileURL is the path itself. A difference means that a recording was
    // opened and the document was given a place of its own beside it.
    const bool recording = document->fileURL != path; // moved beside the recording
    std::error_code ec;
    if (recording && std::filesystem::exists(document->fileURL, ec)) {
      const std::filesystem::path table = document->fileURL;
      switch (askWhichTable(path, table)) {
      case TableChoice::Cancel:
        return nullptr;
      // The document already made from the recording is kept, and the saved table is not read.
      case TableChoice::New:
        break;
      case TableChoice::Saved:
        // The first search looked for the recording. The table can be open in a window of its own,
        // which is shown instead of giving the same file a second session.
        if (mainWindowController* open = windowOpenedFrom(table)) {
          open->raise();
          open->activateWindow();
          return open;
        }
        // Replaces the document made from the recording by the saved table, which then takes that
        // recording as its model. An error in either call goes to the outer handler, and no window
        // opens.
        document = openDocumentFile(table, workstationConfiguration());
        loadModelRecording(*document, path);
        status = tr("Opened %1 with %2 as its model").arg(fileName(table), fileName(path));
        break;
      }
    } else if (!recording) {
      if (const std::optional<std::filesystem::path> beside = recordingBeside(path)) {
        // Handled on its own so that a bad recording does not keep the parameter file from
        // opening; the reason goes to the status bar.
        try {
          loadModelRecording(*document, *beside);
          status = tr("Loaded %1 beside it as the model").arg(fileName(*beside));
        } catch (const VeltranoError& e) {
          status = tr("%1 beside it could not be loaded as the model: %2")
                       .arg(fileName(*beside), QString::fromStdString(e.reason));
        }
      }
    }
    // Reached only once the document has been read, so a cancelled question or a failed read adds
    // nothing to the list.
    RecentFiles().add(path);
    // The recording the document opened with, whose segmentation may lie beside it.
    std::optional<std::filesystem::path> model;
    if (recording) model = path;
    // Channel type 0 means no model is in place, for instance after the load above failed; no
    // annotations are looked for then. The check must come before the document is moved into its
    // session.
    if (!recording && document->getChannel(kModelChannel).m_nChannelType != 0)
      model = recordingBeside(path);
    mainWindowController* window =
        makeWindowControllers(std::move(document), QString(), path, status);
    if (window && model) window->session().loadAnnotationsBeside(*model);
    return window;
  } catch (const VeltranoError& e) {
    // Only a file that cannot be read leaves the list of recent files. One that was read but holds
    // bad data stays in it.
    if (e.name == kUnreadableFileError) RecentFiles().remove(path);
    if (e.name == kTableBuildError)
      showOpenFailure(QString::fromStdString(e.reason));
    else
      showCouldNotOpen(path, e.reason);
    return nullptr;
  }
}

// Returns how many of the files led to a window, or 1 for the new document that stands in when
// none did. Two files of which one fails give 1 and no untitled window. A file named twice counts
// twice though it has one window.
int VeltranoApplication::start(const QStringList& files) {
  int opened = 0;
  for (const QString& file : files)
    opened += openDocument(std::filesystem::path(file.toStdString())) != nullptr;
  // The workstation always starts with a window to work in.
  if (opened == 0) opened += newDocument() != nullptr;
  return opened;
}

void VeltranoApplication::openDocumentDialog(QWidget* parent) {
  auto* panel = new QFileDialog(parent, tr("Open"));
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setFileMode(QFileDialog::ExistingFiles);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setNameFilters(
      {tr("Parameter files and WAV models (*.stk *.wav *.WAV)"), tr("All files (*)")});
  panel->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  connect(panel, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
    // Each file is opened by itself, so one that fails shows its message and the rest still
    // follow.
    for (const QString& file : files)
      openDocument(std::filesystem::path(file.toStdString()));
  });
  // open() returns at once, which is why the dialog lives on the heap and deletes itself on
  // closing.
  panel->open();
}

void VeltranoApplication::importKlattGridDialog(QWidget* parent) {
  auto* panel = new QFileDialog(parent, tr("Import Praat KlattGrid"));
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setFileMode(QFileDialog::ExistingFile);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setNameFilters({tr("Praat KlattGrid files (*.KlattGrid)"), tr("All files (*)")});
  panel->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  connect(panel, &QFileDialog::fileSelected, this, [this](const QString& file) {
    importKlattGrid(std::filesystem::path(file.toStdString()));
  });
  panel->open();
}

// The file is read, up to kMaxKlattGridBytes, and parsed before a document is made for it. The
// result is an untitled document with no path it was opened from, and the KlattGrid file is not
// added to the recent files.
mainWindowController* VeltranoApplication::importKlattGrid(const std::filesystem::path& path) {
  std::unique_ptr<MyDocument> document;
  try {
    const InputFile file(path, std::string(kUnreadableFileError));
    const KlattGrid grid = parseKlattGrid(file.readAll(kMaxKlattGridBytes, "a KlattGrid file"));
    document = ::newDocument(workstationConfiguration());
    applyKlattGrid(*document, grid);
  } catch (const VeltranoError& e) {
    showCouldNotOpen(path, e.name + ": " + e.reason);
    return nullptr;
  }
  return makeWindowControllers(std::move(document), nextUntitledName(), {},
                               tr("Imported %1").arg(QString::fromStdString(path.string())));
}

// locationChosen is true for a document without a location and for one opened from its own file.
// It is false when a recording was opened and the table lies beside it; windowOpenedFrom then also
// matches the window by the recording's path.
mainWindowController* VeltranoApplication::makeWindowControllers(
    std::unique_ptr<MyDocument> document, const QString& untitledName,
    const std::filesystem::path& openedFrom, const QString& status) {
  // The warnings are copied out first because the document is moved into the session below and the
  // pointer is null afterwards.
  const std::string openWarning = document->m_strOpenWarning;
  const std::string configurationWarning = document->m_strConfigurationWarning;
  const std::vector<std::string> unusedSettings = document->m_configurationValuesUnused;
  // A location the workstation chose beside a recording is asked about before its first save.
  const bool locationChosen = document->fileURL.empty() || document->fileURL == openedFrom;
  auto session =
      std::make_shared<DocumentSession>(std::move(document), untitledName, m_workstation);
  // The session can outlive the application object, since open windows keep it alive. The callback
  // then returns an empty list.
  session->setOtherDocumentFiles([application = QPointer<VeltranoApplication>(this)] {
    return application ? application->openDocumentFiles() : std::vector<std::filesystem::path>{};
  });
  auto* window = new mainWindowController(*this, std::move(session), openedFrom, locationChosen);
  // The new window is not in m_windows yet, so the offset counts only the windows already showing:
  // 0 for the first.
  window->move(window->pos() + cascadeOffset(*window, static_cast<int>(openWindows().size())));
  m_windows.emplace_back(window);
  window->show();
  if (!status.isEmpty()) window->statusBar()->showMessage(status, 10000);
  // The recording could not be converted: the document opens all the same, with a silent model.
  if (!openWarning.empty())
    showAlertSheet(window, QStringLiteral("error"), QString::fromStdString(openWarning),
                   QStringLiteral("Close"));
  if (!configurationWarning.empty())
    showAlertSheet(
        window, tr("Settings Not Saved"),
        tr("The settings could not be saved: %1").arg(QString::fromStdString(configurationWarning)),
        QStringLiteral("OK"));
  if (!unusedSettings.empty()) {
    QString lines;
    for (const std::string& line : unusedSettings)
      lines += QStringLiteral("\n") + QString::fromStdString(line);
    showAlertSheet(window, tr("Settings Not Used"),
                   tr("The configuration holds analysis settings the analyses cannot use; the "
                      "built-in values stand in for them:%1")
                       .arg(lines),
                   QStringLiteral("OK"));
  }
  return window;
}

void VeltranoApplication::aboutAppCommand() {
  auto* about = new aboutApp();
  // The size has to be final before the window is centred, because its centre is taken from
  // rect().
  about->adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    about->move(screen->availableGeometry().center() - about->rect().center());
  about->show();
  about->raise();
  about->activateWindow();
}

// Closes all windows and then deletes the configuration file. The order is ask, close, check,
// delete, and each step before the deletion can still end the command with the file in place.
void VeltranoApplication::fileRevertDefaultConfiguration() {
  QMessageBox box(QMessageBox::Warning, tr("Veltrano"),
                  QStringLiteral("Reverting to default configuration"));
  box.setInformativeText(QStringLiteral("Veltrano will be closed, save all your work before."));
  QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("No"), QMessageBox::RejectRole);
  box.exec();
  // Closing the box without an answer counts as No.
  if (box.clickedButton() != yes) return;
  // Each window asks about its unsaved changes before any closes; a Cancel keeps every window,
  // and the configuration with them, so that no document is left with settings that are no
  // longer on disk.
  const std::vector<mainWindowController*> windows = openWindows();
  // This loop only asks. Closing in the same pass would lose the earlier windows when a later one
  // is cancelled.
  for (mainWindowController* window : windows)
    if (!window->mayClose()) return;
  for (mainWindowController* window : windows)
    window->closeAnswered();
  // A window that is still visible in spite of its answer keeps the configuration file in place.
  if (!openWindows().empty()) return;
  // Closes what openWindows does not list, such as the about window.
  QApplication::closeAllWindows();
  std::string reason;
  // By now the windows are closed, so a failure can only be reported, in a box without a parent.
  if (!deleteConfigurationFile(applicationConfigurationPath(), &reason))
    QMessageBox::warning(
        nullptr, tr("Veltrano"),
        tr("The configuration file could not be removed: %1").arg(QString::fromStdString(reason)));
}
