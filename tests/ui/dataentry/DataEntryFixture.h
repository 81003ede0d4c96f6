#pragma once

#include "CellStates.h"
#include "document/MyDocument.h"
#include "plot/RecordingCanvas.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/dataentry/dataentryGraphicalController.h"
#include "ui/dataentry/viewF0.h"
#include "ui/dataentry/viewFormants.h"
#include "ui/dataentry/viewOthers.h"

#include <QPoint>
#include <QPointer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class DocumentSession;
class mainTable;
class QAbstractButton;

// A mouse stroke as a user makes one: press at the first point, drag through the others,
// release at the last.
void stroke(QWidget& target, const std::vector<QPoint>& points);
// Clicks the chooser or the control, as a user does.
void click(QWidget& target);
// The key of frame f (1 ... N) of the document's table, and the value of `parameter` there.
std::string frameKeyOf(const MyDocument& document, int frame);
int valueOf(const MyDocument& document, int frame, int parameter);
// What the view draws now.
RecordingCanvas drawnBy(ParameterDrawingView& view);
// The chooser (QAbstractButton) names of `window` that are on, in chooser order.
std::vector<std::string> litChoosers(const QWidget& window);

// A new document (20 frames 10 ms apart) with its graphical data-entry window opened from the
// main window's command, the window sized 705 x 426 so that the F0 view is 600 x 100, the
// formant view 600 x 200 and the amplitude view 600 x 95: frame f is the strip from
// x = 30 (f - 1) to 30 f.
class DataEntryTest : public ::testing::Test {
protected:
  static constexpr int kWindowWidth = 705;
  static constexpr int kWindowHeight = 426;
  static constexpr int kViewWidth = 600;

  void SetUp() override;
  void TearDown() override;

  // Opens the data-entry window through the main window's command; null when none came.
  dataentryGraphicalController* openDataEntry();
  // Resizes the window and waits until its board (below the menu bar) has followed.
  void sizeWindow(int width, int height);

  DocumentSession& session() const;
  const MyDocument& doc() const;
  mainTable& table() const;
  ParameterDrawingView& view(const char* name) const;
  QAbstractButton& button(const char* name) const;

  // The x at the middle of frame f's strip in a view over `frames` frames.
  static int middleOf(int frame, int frames = 20) {
    return (kViewWidth * (frame - 1) + kViewWidth / 2) / frames;
  }

  // The key of frame f (1 ... N) and the value of `parameter` there.
  std::string keyOf(int frame) const { return frameKeyOf(doc(), frame); }
  int value(int frame, int parameter) const { return valueOf(doc(), frame, parameter); }
  // What the view draws now.
  RecordingCanvas drawn(ParameterDrawingView& target) const { return drawnBy(target); }

  VeltranoApplication app;
  QPointer<mainWindowController> main;
  QPointer<dataentryGraphicalController> entry;
};

// The states without the cell of `parameter` in the frame under `key`.
std::vector<CellState> exceptCell(std::vector<CellState> states, const std::string& key,
                                  int parameter);

// The 4 x 4 value squares among the filled rectangles, as their top-left corners.
std::vector<QPoint> squares(const RecordingCanvas& canvas);
