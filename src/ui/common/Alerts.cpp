/*
 * Builds a warning box on the heap and opens it without waiting for an answer; the overload for an
 * error unpacks its name and reason and passes them to the other.
 */
#include "Alerts.h"

#include "document/VeltranoError.h"

#include <QMessageBox>

QMessageBox* showAlertSheet(QWidget* window, const QString& title, const QString& message,
                            const QString& buttonText) {
  auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::NoButton, window);
  box->addButton(buttonText, QMessageBox::AcceptRole);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
  // The pointer is good only until the box closes, because closing deletes it.
  return box;
}

QMessageBox* showAlertSheet(QWidget* window, const VeltranoError& error,
                            const QString& buttonText) {
  return showAlertSheet(window, QString::fromStdString(error.name),
                        QString::fromStdString(error.reason), buttonText);
}
