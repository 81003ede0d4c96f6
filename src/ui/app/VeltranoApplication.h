#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <vector>

class MyDocument;
class QWidget;
class mainWindowController;
struct Workstation;

// Creates documents and their windows and carries the application's commands. Several
// documents may be open at once, each in its own window.
class VeltranoApplication : public QObject {
  Q_OBJECT

public:
  explicit VeltranoApplication(QObject* parent = nullptr);
  ~VeltranoApplication() override;

  // The audio player and the synthesis carry state that every document's session shares.
  Workstation& workstation() const { return *m_workstation; }

  // File > New: a new document in a window of its own; null when the window could not be made.
  mainWindowController* newDocument();
  // Opens a WAV model or a parameter file; on failure the user is told which file could not be
  // opened and why, and null is returned. A file that is open already brings its window to the
  // front. A parameter file NAME.stk with a recording NAME.wav beside it gets that recording as
  // its model; a recording whose NAME.stk exists asks whether to open that saved table with it
  // or to start a new table.
  mainWindowController* openDocument(const std::filesystem::path& path);
  // What `veltrano FILE...` starts with: each file in a window of its own, and a new document
  // when there is no file or none could be opened. The number of windows opened.
  int start(const QStringList& files);
  // File > Open: asks for the files to open.
  void openDocumentDialog(QWidget* parent);

  // Opens the window of a document whose frame table is built, with the document's session.
  // `openedFrom` is the file the user opened (empty for a new document); `status` a note for
  // the window's status bar.
  mainWindowController* makeWindowControllers(std::unique_ptr<MyDocument> document,
                                              const QString& untitledName,
                                              const std::filesystem::path& openedFrom = {},
                                              const QString& status = {});

  // The About window, centred and in front.
  void aboutAppCommand();
  // Asks, closes every window (each asking about its unsaved changes), and once all are closed
  // deletes the application's configuration file; a window kept open keeps the file too.
  void fileRevertDefaultConfiguration();

  // The parameter files and model recordings of the open documents, which no save of audio
  // may replace.
  std::vector<std::filesystem::path> openDocumentFiles() const;

private:
  QString nextUntitledName();
  mainWindowController* windowOpenedFrom(const std::filesystem::path& path) const;
  std::vector<mainWindowController*> openWindows() const;

  std::shared_ptr<Workstation> m_workstation;
  int m_untitledCount = 0;
  std::vector<QPointer<mainWindowController>> m_windows;
};
