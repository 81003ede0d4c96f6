#include "TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform reports features it lacks; those lines say nothing about the code.
void filterPlatformNoise(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (message.contains(QLatin1String("This plugin does not support"))) return;
  if (g_previousHandler) g_previousHandler(type, context, message);
}

// Windows a test closed are deleted when it ends, as the event loop would delete them: their
// documents and background work go with them, and nothing of one test is left for the next.
class DeleteClosedWindows : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    releaseModifiers();
  }

  // The keys a test's last event held (a Shift-click) stay held for the application until the
  // next event says otherwise: a move without them lets the next test start with none.
  static void releaseModifiers() {
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
    QWindow window;
    window.setGeometry(0, 0, 8, 8);
    window.show();
    QTest::mouseMove(&window, QPoint(2, 2));
    QTest::mouseMove(&window, QPoint(4, 4));
  }
};

} // namespace

int main(int argc, char** argv) {
  // Test discovery runs this program at build time without the tests' environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
  TempDir configHome;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString(configHome.path().string())));
  g_previousHandler = qInstallMessageHandler(filterPlatformNoise);

  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DeleteClosedWindows);
  const int result = RUN_ALL_TESTS();
  // Windows still open go before the application, joining whatever work they had running.
  // (Deleting a window deletes its dialogs, which are top-level widgets too.)
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* window : QApplication::topLevelWidgets())
    windows.emplace_back(window);
  for (const QPointer<QWidget>& window : windows)
    delete window.data();
  return result;
}
