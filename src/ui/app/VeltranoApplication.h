#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

class MyDocument;
class QWidget;
class mainWindowController;

// Creates documents and their windows and carries the application's commands. Several
// documents may be open at once, each in its own window.
class VeltranoApplication : public QObject {
  Q_OBJECT

public:
  explicit VeltranoApplication(QObject* parent = nullptr);

  // File > New: a new document in a window of its own; null when the window could not be made.
  mainWindowController* newDocument();
  // Opens a WAV model or a parameter file; on failure the user is told which file could not be
  // opened and why, and null is returned.
  mainWindowController* openDocument(const std::filesystem::path& path);
  // File > Open: asks for the files to open.
  void openDocumentDialog(QWidget* parent);

  // Opens the window of a document whose frame table is built, with the document's session.
  mainWindowController* makeWindowControllers(std::unique_ptr<MyDocument> document,
                                              const QString& untitledName);

  // The About window, centred and in front.
  void aboutAppCommand();
  // Asks, then deletes the application's configuration file and quits.
  void fileRevertDefaultConfiguration();

private:
  QString nextUntitledName();

  int m_untitledCount = 0;
};
