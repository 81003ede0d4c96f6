/*
 * Opens a recording in a main window, opens the trace window from it and waits for the background
 * analyses, so that tests start from a known state. openTrace stores the window in trace, which
 * the waiting and geometry helpers read, so it must come before them.
 */
#include "TraceFixture.h"

#include "ModalWait.h"
#include "ui/document/DocumentSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>

namespace {

// Long enough for the analyses under the sanitizers on a busy machine.
constexpr int kAnalysisWaitMS = 30000;

} // namespace

std::filesystem::path TraceWindowTest::recording() {
  return std::filesystem::path(VELTRANO_TEST_DATA_DIR) / "front-center-11025.wav";
}

void TraceWindowTest::SetUp() {
  previousConfigHome = qgetenv("XDG_CONFIG_HOME");
  // Set before the document opens, so that the configuration is looked for in the test's own
  // folder.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString(configHome.path().string())));
  main = app.openDocument(openedRecording());
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
}

void TraceWindowTest::TearDown() {
  // Edits are dropped before the windows close. Deferred deletions are then delivered by hand,
  // since no event loop follows to do it.
  if (main) main->session().discardChanges();
  QApplication::closeAllWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qputenv("XDG_CONFIG_HOME", previousConfigHome);
}

dataentryTraceContoller* TraceWindowTest::openTrace() {
  QAction* command = main->command(QStringLiteral("_dataentryTrace:"));
  if (!command) return nullptr;
  main->validateCommands();
  EXPECT_TRUE(command->isEnabled());
  command->trigger();
  dataentryTraceContoller* opened = nullptr;
  // A replaced window may still be listed until it is deleted, so only a visible one counts.
  for (QWidget* window : main->session().windows())
    if (auto* found = qobject_cast<dataentryTraceContoller*>(window))
      if (found->isVisible()) opened = found;
  trace = opened;
  return opened;
}

dataentryTraceContoller* TraceWindowTest::openTraceAndWait() {
  if (!openTrace()) return nullptr;
  EXPECT_TRUE(QTest::qWaitForWindowExposed(trace));
  const bool arrived = QTest::qWaitFor([&] { return analysed(); }, kAnalysisWaitMS);
  EXPECT_TRUE(arrived) << "the window's analyses did not arrive";
  return arrived ? trace.data() : nullptr;
}

void TraceWindowTest::sizeAndWait(int width, int height) {
  trace->resize(width, height);
  const QWidget& board = *trace->centralWidget();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return board.width() == width && board.geometry().bottom() == height - 1; }, 2000));
  // The last run is kept until a new one arrives, so its image size must be compared as well.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const TraceSpectrogram* run = trace->spectrogram().completedRun();
        return analysed() && run && run->image.size() == trace->spectrogram().size();
      },
      kAnalysisWaitMS));
}

bool TraceWindowTest::analysed() const {
  const viewSpectrogram& spectrogram = trace->spectrogram();
  return trace->pitch().track() && !trace->pitch().isComputing() && spectrogram.completedRun() &&
         !spectrogram.isComputing() && !spectrogram.inLiveResize();
}

DocumentSession& TraceWindowTest::session() const {
  return main->session();
}

const MyDocument& TraceWindowTest::doc() const {
  return main->document();
}

int TraceWindowTest::frames() const {
  // The dictionary holds one entry more than there are frames.
  return static_cast<int>(doc()._dataTableDictionary.size()) - 1;
}

int TraceWindowTest::middleOf(int frame) const {
  const int width = trace->spectrogram().width();
  // With 600 px and 142 frames, frame 20 gives (600 * 19 + 300) / 142 = 82, inside its strip from
  // about 80 to 84.
  return (width * (frame - 1) + width / 2) / frames();
}

QAbstractButton& TraceWindowTest::button(const char* name) const {
  auto* found = trace->findChild<QAbstractButton*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return *found;
}

QMessageBox* alertShown() {
  return waitForModal<QMessageBox>();
}

void dismiss(QMessageBox& alert) {
  QTest::mouseClick(alert.buttons().front(), Qt::LeftButton);
}
