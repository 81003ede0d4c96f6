#include "VeltranoApplication.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veltrano"));
  QApplication::setOrganizationName(QStringLiteral("Veltrano"));
  gAppPath = QCoreApplication::applicationDirPath();
  // The application lives while any document window is open.
  QApplication::setQuitOnLastWindowClosed(true);

  VeltranoApplication veltrano;
  if (!veltrano.newDocument()) return 1;
  return app.exec();
}
