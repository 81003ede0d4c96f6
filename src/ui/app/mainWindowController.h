#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

class DocumentSession;
class MyDocument;
class QAction;
class QFileDialog;
class QMenu;
class VeltranoApplication;
class mainTable;

// The main window of one document: its table, its menus and the file commands. Closing it
// closes the document and the document's other windows.
class mainWindowController : public QMainWindow {
  Q_OBJECT

public:
  // `openedFrom` is the file the user opened (empty for a new document); `locationChosen` says
  // whether the document's location is one the user chose (a file opened or saved), rather
  // than one the workstation made up beside a recording, whose first save asks before it
  // replaces a file.
  mainWindowController(VeltranoApplication& application, std::shared_ptr<DocumentSession> session,
                       const std::filesystem::path& openedFrom = {}, bool locationChosen = true,
                       QWidget* parent = nullptr);
  ~mainWindowController() override;

  DocumentSession& session() const { return *m_session; }
  const MyDocument& document() const;
  mainTable& table() const { return *m_table; }

  // The command with this identifier (its menu command name), or null.
  QAction* command(const QString& name) const;
  // Enables every command as its rule says now.
  void validateCommands();

  const std::filesystem::path& openedFrom() const { return m_openedFrom; }
  // Whether the document has been saved where the user chose, or was opened from its own file;
  // false for a recording's table not saved yet.
  bool locationChosen() const { return m_locationChosen; }

  // File commands. Save without a location asks for one, like Save As; true when it saved.
  bool saveDocument();
  // Asks for a location; `afterSave` runs once the document was saved there.
  void saveDocumentAs(std::function<void()> afterSave = {});
  // File > Save Selected Only...: asks where, then exports the shown parameters there; the
  // document keeps its file, title and changed mark.
  void saveSelectedOnly();
  bool exportSelectedOnly(const std::filesystem::path& path);
  // Asks for a recording and loads it as the document's model; the table stays as it is.
  void loadModel();
  // Writes the document to `path`; on failure the user is told and false returned.
  bool saveDocumentTo(const std::filesystem::path& path);
  // Save As's rule for the chosen name: never over a recording, always with the .stk
  // extension (asking before it replaces a file the name gained that way).
  bool saveAsParameterFile(std::filesystem::path path);

  QString displayName() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  // Files dropped on the window open, each in a window of its own; a recording dropped on a
  // document may become its model instead (the user is asked).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

public:
  // Asks about unsaved changes; true when the window may close now.
  bool mayClose();
  // Closes the window, its question about unsaved changes answered already (mayClose()).
  void closeAnswered();

private:
  bool askToReplace(const std::filesystem::path& path);
  // Asked before a save replaces a file the user may not write but its folder lets them replace.
  bool askToOverwriteReadOnly(const std::filesystem::path& path);
  // A warning box with Cancel as its default and one button that goes ahead; true for that one.
  bool confirmWriting(const QString& text, const QString& question, const QString& button);
  // A window-modal save panel for a parameter file, in the document's folder; it opens with
  // open() and deletes itself when closed.
  QFileDialog* parameterFilePanel(const QString& title);
  // Says so and returns true when `path` is a recording, which no table is written over.
  bool refusedAsRecording(const std::filesystem::path& path);
  bool askToLoadAsModel(const std::filesystem::path& recording);
  void fillRecentMenu(QMenu& menu);
  void buildMenus();
  QAction* addCommand(QMenu& menu, const QString& title, const char* name,
                      const QKeySequence& shortcut = {});
  void addSessionCommand(QMenu& menu, const char* name);
  void refreshTitle();
  void placeAtOpeningFrame();

  VeltranoApplication& m_application;
  std::shared_ptr<DocumentSession> m_session;
  std::filesystem::path m_openedFrom;
  bool m_locationChosen;
  bool m_closeAnswered = false;
  mainTable* m_table;
};
