#include "VeltranoApplication.h"

#include "aboutApp.h"
#include "document/ConfigurationFile.h"
#include "document/DocumentOpen.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"
#include "mainWindowController.h"
#include "ui/common/Alerts.h"
#include "ui/document/DocumentSession.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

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
  if (std::filesystem::path file = applicationConfigurationPath(); !file.empty())
    configuration.file = std::move(file);
  configuration.missing = MissingConfiguration::Create;
  return configuration;
}

} // namespace

VeltranoApplication::VeltranoApplication(QObject* parent) : QObject(parent) {}

QString VeltranoApplication::nextUntitledName() {
  ++m_untitledCount;
  return m_untitledCount == 1 ? tr("Untitled") : tr("Untitled %1").arg(m_untitledCount);
}

mainWindowController* VeltranoApplication::newDocument() {
  try {
    return makeWindowControllers(::newDocument(workstationConfiguration()), nextUntitledName());
  } catch (const VeltranoError& e) {
    showOpenFailure(QString::fromStdString(e.reason));
    return nullptr;
  }
}

mainWindowController* VeltranoApplication::openDocument(const std::filesystem::path& path) {
  try {
    return makeWindowControllers(openDocumentFile(path, workstationConfiguration()), QString());
  } catch (const VeltranoError& e) {
    if (e.name == kTableBuildError)
      showOpenFailure(QString::fromStdString(e.reason));
    else
      showCouldNotOpen(path, e.reason);
    return nullptr;
  }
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
    for (const QString& file : files)
      openDocument(std::filesystem::path(file.toStdString()));
  });
  panel->open();
}

mainWindowController*
VeltranoApplication::makeWindowControllers(std::unique_ptr<MyDocument> document,
                                           const QString& untitledName) {
  const std::string openWarning = document->m_strOpenWarning;
  const std::string configurationWarning = document->m_strConfigurationWarning;
  auto* window = new mainWindowController(
      *this, std::make_shared<DocumentSession>(std::move(document), untitledName));
  window->show();
  // The recording could not be converted: the document opens all the same, with a silent model.
  if (!openWarning.empty())
    showAlertSheet(window, QStringLiteral("error"), QString::fromStdString(openWarning),
                   QStringLiteral("Close"));
  if (!configurationWarning.empty())
    showAlertSheet(
        window, tr("Settings Not Saved"),
        tr("The settings could not be saved: %1").arg(QString::fromStdString(configurationWarning)),
        QStringLiteral("OK"));
  return window;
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

void VeltranoApplication::fileRevertDefaultConfiguration() {
  QMessageBox box(QMessageBox::Warning, tr("Veltrano"),
                  QStringLiteral("Reverting to default configuration"));
  box.setInformativeText(QStringLiteral("Veltrano will be closed, save all your work before."));
  QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("No"), QMessageBox::RejectRole);
  box.exec();
  if (box.clickedButton() != yes) return;
  std::string reason;
  if (!deleteConfigurationFile(applicationConfigurationPath(), &reason)) {
    QMessageBox::warning(
        nullptr, tr("Veltrano"),
        tr("The configuration file could not be removed: %1").arg(QString::fromStdString(reason)));
    return;
  }
  // Each window asks about unsaved changes; the application ends when the last one has closed,
  // so a cancelled prompt keeps that document open.
  QApplication::closeAllWindows();
}
