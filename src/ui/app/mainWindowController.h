#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

class DocumentSession;
class MyDocument;
class QAction;
class QMenu;
class VeltranoApplication;
class mainTable;

// The main window of one document: its table, its menus and the file commands. Closing it
// closes the document and the document's other windows.
class mainWindowController : public QMainWindow {
  Q_OBJECT

public:
  mainWindowController(VeltranoApplication& application, std::shared_ptr<DocumentSession> session,
                       QWidget* parent = nullptr);
  ~mainWindowController() override;

  DocumentSession& session() const { return *m_session; }
  MyDocument& document() const;
  mainTable& table() const { return *m_table; }

  // The command with this identifier (its menu command name), or null.
  QAction* command(const QString& name) const;
  // Enables every command as its rule says now.
  void validateCommands();

  // File commands. Save without a location asks for one, like Save As.
  void saveDocument();
  // Asks for a location; `afterSave` runs once the document was saved there.
  void saveDocumentAs(std::function<void()> afterSave = {});
  void saveSelectedOnly();
  // Writes the document to `path`; on failure the user is told and false returned.
  bool saveDocumentTo(const std::filesystem::path& path);

  QString displayName() const;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // Asks about unsaved changes; true when the window may close now.
  bool mayClose();
  void buildMenus();
  QAction* addCommand(QMenu& menu, const QString& title, const char* name,
                      const QKeySequence& shortcut = {});
  void addSessionCommand(QMenu& menu, const char* name);
  void refreshTitle();
  void placeAtOpeningFrame();

  VeltranoApplication& m_application;
  std::shared_ptr<DocumentSession> m_session;
  mainTable* m_table;
};
