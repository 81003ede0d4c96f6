#include "VeltranoApplication.h"

#include <QApplication>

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
  return app.exec();
}
