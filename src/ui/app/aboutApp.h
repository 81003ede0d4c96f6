#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the program's name and its version text.
class aboutApp : public QDialog {
  Q_OBJECT

public:
  explicit aboutApp(QWidget* parent = nullptr);

  QLabel* _version;
  QPushButton* closeButton;
};
