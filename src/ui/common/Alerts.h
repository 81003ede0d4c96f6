#pragma once

#include <QString>

class QMessageBox;
class QWidget;
class VeltranoError;

// Alerts as the workstation words them: the error's name as title, its reason as message and a
// single button with the given text. They are window-modal on `window` and return at once; the
// box deletes itself when dismissed.
QMessageBox* showAlertSheet(QWidget* window, const QString& title, const QString& message,
                            const QString& buttonText);
QMessageBox* showAlertSheet(QWidget* window, const VeltranoError& error, const QString& buttonText);
