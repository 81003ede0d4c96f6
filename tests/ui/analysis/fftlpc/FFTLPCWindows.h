#pragma once

#include "SessionChanges.h"
#include "document/MyDocument.h"
#include "ui/analysis/FFTLPCController.h"
#include "ui/analysis/FFTLPCView.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/Workstation.h"
#include "ui/maintable/mainTable.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A document's main window and the FFT/LPC windows it opens, driven as a user drives them.
class FFTLPCWindows : public ::testing::Test {
protected:
  static inline const std::string kDataDir = VELTRANO_TEST_DATA_DIR;
  // "Front center" from the alsa-utils test sounds at 11025 Hz; an /a:/ held for 0.7 s.
  static inline const std::string kRecording = kDataDir + "/front-center-11025.wav";
  static inline const std::string kVowel = kDataDir + "/vowel-a-11025.wav";

  void TearDown() override {
    if (main) main->session().discardChanges();
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opens the document's main window (a new document without a path) and waits for the
  // synthesis every document starts with.
  void openDocument(const std::string& path = {}) {
    main = path.empty() ? app.newDocument() : app.openDocument(std::filesystem::path(path));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session().isSynthesizing(); }, 5000));
    ASSERT_NE(document().getChannel(kCurrentChannel).m_hData, nullptr);
  }

  DocumentSession& session() { return main->session(); }
  const MyDocument& document() { return main->document(); }

  // Clicks the title of table column `column`; with `adding`, Ctrl adds it to the selection.
  void clickColumnTitle(int column, bool adding = false) {
    mainTable& table = main->table();
    table.scrollTo(table.model()->index(0, column));
    QHeaderView* header = table.horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton,
                      adding ? Qt::ControlModifier : Qt::NoModifier, centre);
  }

  QAction* command() {
    main->validateCommands();
    return main->command(QStringLiteral("_analysisFFTLPC:"));
  }

  // The document's FFT/LPC windows that are open and not closing.
  QList<FFTLPCController*> fftlpcWindows() {
    QList<FFTLPCController*> open;
    for (QWidget* window : session().windows())
      if (auto* fftlpc = qobject_cast<FFTLPCController*>(window); fftlpc && fftlpc->isVisible())
        open.push_back(fftlpc);
    return open;
  }

  // Chooses frame column `column` and runs _analysisFFTLPC:; returns the new window once its
  // first analysis has arrived.
  FFTLPCController* openFFTLPC(int column) {
    clickColumnTitle(column);
    QAction* action = command();
    EXPECT_TRUE(action && action->isEnabled());
    if (!action || !action->isEnabled()) return nullptr;
    action->trigger();
    const QList<FFTLPCController*> open = fftlpcWindows();
    if (open.size() != 1) return nullptr;
    FFTLPCController* window = open.front();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    waitForAnalysis(*window);
    return window;
  }

  static void waitForAnalysis(FFTLPCController& window) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.view().isRecalculating(); }, 5000));
  }

  VeltranoApplication app;
  QPointer<mainWindowController> main;
};
