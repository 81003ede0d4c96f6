#pragma once

#include <QMainWindow>
#include <memory>

class MyDocument;
class mainTable;

// The main window of one document. It owns the document: closing the window closes it.
class mainWindowController : public QMainWindow {
  Q_OBJECT

public:
  mainWindowController(std::unique_ptr<MyDocument> document, const QString& displayName,
                       QWidget* parent = nullptr);
  ~mainWindowController() override;

  MyDocument& document() const { return *m_document; }
  mainTable& table() const { return *m_table; }

private:
  void placeAtOpeningFrame();

  std::unique_ptr<MyDocument> m_document;
  mainTable* m_table;
};
