// veltrano-tour RECORDING FOLDER: opens the workstation's windows on a recording, one after
// another as a user would in a copy synthesis, and saves a picture of each into FOLDER. The
// pictures of the README and the guide are made with it (scripts/screenshots runs it under a
// virtual X server).

#include "document/MyDocument.h"
#include "ui/analysis/FFTLPCController.h"
#include "ui/analysis/FFTLPCView.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/analysis/pitchView.h"
#include "ui/analysis/spectrogramView.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/dataentry/dataentryGraphicalController.h"
#include "ui/dataentry/dataentryTraceContoller.h"
#include "ui/dataentry/viewPitch.h"
#include "ui/dataentry/viewSpectrogram.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"
#include "ui/settings/SettingsCommands.h"
#include "ui/settings/SettingsSheet.h"
#include "ui/settings/optionFile.h"
#include "ui/settings/optionSpectrogram.h"
#include "ui/settings/optionsParameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

// Lets the event loop run until `ready` holds (or a while has passed), then a little longer so
// that what arrived has been painted.
void waitUntil(const std::function<bool()>& ready, int limitMS = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!ready() && clock.elapsed() < limitMS)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  clock.restart();
  while (clock.elapsed() < 300)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Tour {
public:
  explicit Tour(const QString& folder) : m_folder(folder) {}

  void picture(QWidget& window, const char* name) {
    window.raise();
    waitUntil([] { return true; });
    const QString path = m_folder.filePath(QString::fromLatin1(name) + ".png");
    if (!window.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
  }

private:
  QDir m_folder;
};

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: veltrano-tour RECORDING FOLDER\n");
    return 2;
  }
  QDir().mkpath(QString::fromLocal8Bit(argv[2]));
  Tour tour(QString::fromLocal8Bit(argv[2]));

  VeltranoApplication veltrano;
  mainWindowController* main = veltrano.openDocument(std::filesystem::path(argv[1]));
  if (!main) return 1;
  DocumentSession& session = main->session();
  main->resize(1200, 420);
  waitUntil([&] { return !session.isSynthesizing(); });
  tour.picture(*main, "main-table");

  // The sheets are pictured as they open, and cancelled.
  SettingsSheet* sheet = openParameterDisplaySettings(main, session);
  tour.picture(*sheet, "display-settings");
  sheet->reject();
  sheet = openSpectrogramSettings(main, session);
  tour.picture(*sheet, "spectrogram-settings");
  sheet->reject();
  sheet = openFileSettings(main, session);
  tour.picture(*sheet, "file-settings");
  sheet->reject();

  SpectrogramPitchController* model = SpectrogramPitchController::open(session, kModelChannel);
  waitUntil([&] { return !model->spectrogram().isComputing() && !model->pitch().isComputing(); });
  tour.picture(*model, "spectrogram-pitch-model");

  dataentryTraceContoller* trace = dataentryTraceContoller::open(session);
  waitUntil([&] { return !trace->spectrogram().isComputing() && !trace->pitch().isComputing(); });
  tour.picture(*trace, "trace-over-model");
  trace->actionEnterAllData();
  waitUntil([&] { return true; });
  tour.picture(*trace, "trace-entered");
  tour.picture(*main, "main-table-traced");
  // Zoomed in twice with Ctrl and the wheel over the second vowel, at 950 ms.
  QWidget& view = trace->spectrogram();
  const QPointF at(view.width() * 950.0 / session.document().getChannel(kModelChannel).m_dLengthMS,
                   view.height() / 2.0);
  for (int turn = 0; turn < 2; ++turn) {
    QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
  }
  waitUntil([&] { return !trace->spectrogram().isComputing(); });
  tour.picture(*trace, "trace-zoomed");
  trace->close();

  session.makeCurrentSignal();
  waitUntil([&] { return !session.isSynthesizing(); });
  SpectrogramPitchController* synthesis =
      SpectrogramPitchController::open(session, kCurrentChannel);
  waitUntil(
      [&] { return !synthesis->spectrogram().isComputing() && !synthesis->pitch().isComputing(); });
  synthesis->pitchOverSpectrogram().setChecked(true);
  tour.picture(*synthesis, "spectrogram-pitch-synthesis");

  // Frame 16 (160 ms) lies in the recording's first vowel.
  FFTLPCController* spectra = FFTLPCController::open(session, 16);
  waitUntil([&] { return !spectra->view().isRecalculating(); });
  tour.picture(*spectra, "fft-lpc");

  dataentryGraphicalController* drawing = dataentryGraphicalController::open(session);
  tour.picture(*drawing, "graphical-data-entry");

  session.discardChanges();
  QApplication::closeAllWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
