#include "VeltranoApplication.h"

#include <QApplication>
#include <QEvent>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veltrano"));
  QApplication::setOrganizationName(QStringLiteral("Veltrano"));

  VeltranoApplication veltrano;
  // `veltrano FILE...` opens each file in a window of its own; with none, a new document.
  const QStringList files = QCoreApplication::arguments().mid(1);
  int opened = 0;
  for (const QString& file : files)
    opened += veltrano.openDocument(std::filesystem::path(file.toStdString())) != nullptr;
  if (files.isEmpty()) opened += veltrano.newDocument() != nullptr;
  if (opened == 0) return 1;
  const int result = app.exec();
  // Windows closed at the end are deleted before the application: their documents' background
  // work is joined.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
