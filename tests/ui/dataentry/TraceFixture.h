#pragma once

#include "CellStates.h"
#include "DataEntryFixture.h"
#include "TempDir.h"
#include "ui/dataentry/dataentryTraceContoller.h"
#include "ui/dataentry/viewAmplitudes.h"
#include "ui/dataentry/viewPitch.h"
#include "ui/dataentry/viewSpectrogram.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>

class QMessageBox;

// The recording "front center" (11025 Hz mono, 1428 ms: 142 frames of 10 ms) opened as the
// workstation opens it, and its trace-over-model window opened from the main window's command.
// At its opening size (800 x 400) the spectrogram view is 695 x 187. Each test has a
// configuration of its own, since the window's check box writes it.
class TraceWindowTest : public ::testing::Test {
protected:
  // 705 x 426 makes the pitch view 600 x 100, the spectrogram view 600 x 200 and the amplitude
  // view 600 x 95.
  static constexpr int kWindowWidth = 705;
  static constexpr int kWindowHeight = 426;

  static std::filesystem::path recording();
  // The recording each test opens; recording() unless a fixture opens another.
  virtual std::filesystem::path openedRecording() { return recording(); }

  void SetUp() override;
  void TearDown() override;

  // Opens the trace window through the main window's command and returns at once, while its
  // analyses compute; null when none came.
  dataentryTraceContoller* openTrace();
  // Opens it and waits until it is shown and both analyses have arrived.
  dataentryTraceContoller* openTraceAndWait();
  // Resizes the window and waits until the spectrogram of the new size has arrived.
  void sizeAndWait(int width, int height);
  // Both analyses of the window's present size have arrived.
  bool analysed() const;

  DocumentSession& session() const;
  const MyDocument& doc() const;
  // The frames N of the table.
  int frames() const;
  // The x at the middle of frame f's strip in the window's views.
  int middleOf(int frame) const;
  QAbstractButton& button(const char* name) const;
  int value(int frame, int parameter) const { return valueOf(doc(), frame, parameter); }

  TempDir configHome;
  QByteArray previousConfigHome;
  VeltranoApplication app;
  QPointer<mainWindowController> main;
  QPointer<dataentryTraceContoller> trace;
};

// The alert now up, once it is; null when none came.
QMessageBox* alertShown();
// Dismisses the alert with its one button.
void dismiss(QMessageBox& alert);
