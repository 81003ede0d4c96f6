/*
 * Saves the document's settings to a configuration file and loads them back, each through a file
 * panel and a function that does the work. The panels return before the user has chosen, so the
 * rest runs in signal handlers. Saving may pass through a second question about replacing a file;
 * loading checks the file's version before the document is touched.
 */
#include "ConfigurationCommands.h"

#include "SettingsCommands.h"
#include "document/AtomicFile.h"
#include "document/ConfigurationFile.h"
#include "document/ConfigurationImage.h"
#include "document/Version.h"
#include "table/ApplySettings.h"
#include "ui/document/DocumentSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <optional>

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("ConfigurationCommands", text);
}

QString fileNameOf(const std::filesystem::path& path) {
  return QString::fromStdString(path.filename().string());
}

QFileDialog* panelOver(QWidget* window, const QString& title) {
  auto* panel = new QFileDialog(window, title);
  // The panel deletes itself when closed, so callers must not keep the returned pointer beyond
  // that.
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setWindowModality(Qt::WindowModal);
  panel->setDirectory(QDir::homePath());
  return panel;
}

// The panel asked about the name as typed; one that gained the extension is asked about here.
void saveAskingBeforeReplacing(QWidget* window, DocumentSession& session,
                               const std::filesystem::path& chosen) {
  const std::filesystem::path path = configurationFileName(chosen);
  std::error_code ec;
  // Typing "a.txt" gives "a.txt.cfg", a name the panel never asked about. If exists() fails, it
  // returns false through ec instead of throwing, and the save goes ahead and reports its own
  // error.
  if (path == chosen || !std::filesystem::exists(path, ec)) {
    saveConfigurationTo(session, path);
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Warning, tr("Save Configuration"),
                              tr("\"%1\" already exists.").arg(fileNameOf(path)),
                              QMessageBox::NoButton, window);
  box->setInformativeText(tr("Replace it with these settings?"));
  QPushButton* replace = box->addButton(tr("Replace"), QMessageBox::DestructiveRole);
  box->addButton(QMessageBox::Cancel);
  box->setDefaultButton(QMessageBox::Cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  // The box is still open when this function returns, so path is captured by value. A button other
  // than Replace writes nothing.
  QObject::connect(box, &QMessageBox::buttonClicked, &session,
                   [&session, path, replace](QAbstractButton* clicked) {
                     if (clicked == replace) saveConfigurationTo(session, path);
                   });
  box->open();
}

} // namespace

std::filesystem::path configurationFileName(std::filesystem::path chosen) {
  // The extension is appended, not exchanged, and the comparison minds case: "a" becomes "a.cfg",
  // and "a.CFG" becomes "a.CFG.cfg".
  if (chosen.extension() != ".cfg") chosen += ".cfg";
  return chosen;
}

QFileDialog* fileSaveConfiguration(QWidget* window, DocumentSession& session) {
  QFileDialog* panel = panelOver(window, tr("Save Configuration"));
  panel->setAcceptMode(QFileDialog::AcceptSave);
  panel->setNameFilter(tr("Configuration files (*.cfg)"));
  panel->setDefaultSuffix(QStringLiteral("cfg"));
  panel->setLabelText(QFileDialog::Accept, tr("save"));
  panel->selectFile(QStringLiteral("config.cfg"));
  // The session is the connection's context, so the handler is dropped if the session is destroyed
  // while the panel is open.
  QObject::connect(panel, &QFileDialog::fileSelected, &session,
                   [window, &session](const QString& chosen) {
                     saveAskingBeforeReplacing(window, session, chosen.toStdString());
                   });
  panel->open();
  return panel;
}

QFileDialog* fileLoadConfiguration(QWidget* window, DocumentSession& session) {
  QFileDialog* panel = panelOver(window, tr("Load Configuration"));
  panel->setFileMode(QFileDialog::ExistingFile);
  QObject::connect(panel, &QFileDialog::fileSelected, &session, [&session](const QString& chosen) {
    loadConfigurationFrom(session, chosen.toStdString());
  });
  panel->open();
  return panel;
}

bool saveConfigurationTo(DocumentSession& session, const std::filesystem::path& path) {
  // The whole image is built in memory before the file is written.
  const std::vector<std::uint8_t> image = buildConfigurationImage(session.document());
  std::string reason;
  if (writeFileAtomically(path, {reinterpret_cast<const char*>(image.data()), image.size()},
                          &reason))
    return true;
  session.alert(tr("Save Configuration"),
                tr("The configuration could not be saved: %1").arg(QString::fromStdString(reason)),
                QStringLiteral("OK"));
  return false;
}

bool loadConfigurationFrom(DocumentSession& session, const std::filesystem::path& path) {
  std::string reason;
  const std::optional<std::vector<std::uint8_t>> image = readConfigurationFile(path, &reason);
  if (image && !hasProgramVersion(*image))
    reason = "it is no configuration of version " + std::string(gstrVersion);
  // Stays empty unless loadConfiguration() succeeds, which tells a failed load from one whose
  // update is merely empty. The lambda below fills it by reference, so it can be read once edit()
  // has returned.
  std::optional<TableUpdate> update;
  if (image && reason.empty()) {
    // The display settings are applied again, so the current signal is made again at once.
    session.stopPlaying(kCurrentChannel);
    // A refused edit ends the load here, before the status message and before the application's
    // configuration is written.
    if (!session.edit([&](MyDocument& document) {
          update = loadConfiguration(document, *image);
          return update.value_or(TableUpdate{});
        }))
      return false;
  }
  if (!update) {
    emit session.statusMessage(tr("Nothing was loaded from \"%1\": %2")
                                   .arg(fileNameOf(path), QString::fromStdString(reason)));
    return false;
  }
  // Reached only after a successful load, so a rejected file leaves the application's own
  // configuration as it was.
  emit session.analysisSettingsChanged();
  writeApplicationConfiguration(session);
  return true;
}
