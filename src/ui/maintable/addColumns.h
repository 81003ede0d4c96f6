#pragma once

#include <QDialog>

class MyDocument;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// The sheet that asks where to insert frames (location codes 0 at the beginning, 1 after the
// selected column, 2 at the end) and how many milliseconds to insert.
class addColumns : public QDialog {
  Q_OBJECT

public:
  static constexpr int kOK = 1000;
  static constexpr int kCancel = 1001;

  explicit addColumns(QWidget* parent = nullptr);

  // Opens the sheet window-modally over `window` with the document's last choices; whoever
  // takes `finished(kOK)` stores them back with save(), through the document's session.
  static addColumns* showInWindow(QWidget* window, const MyDocument& document);

  void setup(const MyDocument& document);
  void save(MyDocument& document) const;

  void reject() override { done(kCancel); }

  QButtonGroup* _groupLocation;
  QLineEdit* _duration;
  QPushButton* okButton;
  QPushButton* cancelButton;
};
