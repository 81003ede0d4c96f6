#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

class MyDocument;
class QAction;
class QMenu;
class VeltranoApplication;
class mainTable;

// The main window of one document. It owns the document: closing the window closes it.
class mainWindowController : public QMainWindow {
  Q_OBJECT

public:
  mainWindowController(VeltranoApplication& application, std::unique_ptr<MyDocument> document,
                       const QString& untitledName, QWidget* parent = nullptr);
  ~mainWindowController() override;

  MyDocument& document() const { return *m_document; }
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
  void buildMenus();
  QAction* addCommand(QMenu& menu, const QString& title, const char* name,
                      const QKeySequence& shortcut = {});
  void refreshTitle();
  void placeAtOpeningFrame();

  VeltranoApplication& m_application;
  std::unique_ptr<MyDocument> m_document;
  mainTable* m_table;
  QString m_untitledName;
};
