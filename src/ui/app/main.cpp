#include "VeltranoApplication.h"
#include "document/Version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veltrano"));
  QApplication::setOrganizationName(QStringLiteral("Veltrano"));
  QApplication::setApplicationVersion(QString::fromLatin1(gstrVersion.data(), gstrVersion.size()));
  // The desktop shell matches the windows with the installed launcher and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.veltrano.Veltrano"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.veltrano.Veltrano"),
                                               QIcon(QStringLiteral(":/icons/veltrano.png"))));

  QCommandLineParser arguments;
  arguments.setApplicationDescription(
      QStringLiteral("A workstation for Klatt formant synthesis: a table of synthesizer "
                     "parameters by time frame, traced over recordings, synthesized and "
                     "compared."));
  arguments.addHelpOption();
  arguments.addVersionOption();
  arguments.addPositionalArgument(
      QStringLiteral("files"),
      QStringLiteral("Parameter files (.stk) and WAV recordings to open, each in a window."),
      QStringLiteral("[FILE...]"));
  arguments.process(app); // --help and --version print and exit

  VeltranoApplication veltrano;
  if (veltrano.start(arguments.positionalArguments()) == 0) return 1;
  const int result = app.exec();
  // Windows closed at the end are deleted before the application: their documents' background
  // work is joined.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
