/*
 * Sets up a document with its data-entry window at a fixed size and gives the tests their tools
 * for it. Controls are found by object name, strokes and clicks are sent as mouse events, and
 * results are read either from the document's table or from a RecordingCanvas the view draws into.
 * SetUp opens the main window first, because the data-entry window comes from its command.
 */
#include "DataEntryFixture.h"

#include "FrameReadout.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>

void DataEntryTest::SetUp() {
  main = app.newDocument();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  entry = openDataEntry();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(entry));
  sizeWindow(kWindowWidth, kWindowHeight);
  // Tests turn frames and values into pixels, so they depend on this size: 600 px over 20 frames
  // makes 30 px a frame.
  ASSERT_EQ(view("_viewF0").size(), QSize(600, 100));
}

void DataEntryTest::TearDown() {
  // main is a QPointer and reads null when SetUp got no window or the window has since been
  // destroyed.
  if (main) main->session().discardChanges();
  QApplication::closeAllWindows();
}

dataentryGraphicalController* DataEntryTest::openDataEntry() {
  QAction* command = main->command(QStringLiteral("_dataentryGraphical:"));
  if (!command) return nullptr;
  // Brings the enabled state up to date first, since trigger() does nothing on a disabled action.
  main->validateCommands();
  EXPECT_TRUE(command->isEnabled());
  command->trigger();
  dataentryGraphicalController* opened = nullptr;
  for (QWidget* window : main->session().windows())
    if (auto* found = qobject_cast<dataentryGraphicalController*>(window))
      if (found->isVisible()) opened = found;
  return opened;
}

void DataEntryTest::sizeWindow(int width, int height) {
  entry->resize(width, height);
  const QWidget& board = *entry->centralWidget();
  // The width alone is not enough: bottom() is y + height - 1, so the second condition holds once
  // the board reaches the window's lower edge.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return board.width() == width && board.geometry().bottom() == height - 1; }, 2000));
}

DocumentSession& DataEntryTest::session() const {
  return main->session();
}

const MyDocument& DataEntryTest::doc() const {
  return main->document();
}

mainTable& DataEntryTest::table() const {
  return main->table();
}

ParameterDrawingView& DataEntryTest::view(const char* name) const {
  auto* found = entry->findChild<ParameterDrawingView*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return *found;
}

QAbstractButton& DataEntryTest::button(const char* name) const {
  auto* found = entry->findChild<QAbstractButton*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return *found;
}

// Needs at least one point. With a single point it is a press and release on the spot; a point
// given twice adds a move that goes nowhere.
void stroke(QWidget& target, const std::vector<QPoint>& points) {
  QTest::mousePress(&target, Qt::LeftButton, {}, points.front());
  for (std::size_t i = 1; i < points.size(); ++i)
    QTest::mouseMove(&target, points[i]);
  QTest::mouseRelease(&target, Qt::LeftButton, {}, points.back());
}

void click(QWidget& target) {
  QTest::mouseClick(&target, Qt::LeftButton);
}

std::string frameKeyOf(const MyDocument& document, int frame) {
  return document._dataTableDictionary.key(frame);
}

// Goes from frame number to key to cell, as the table is looked up by key and not by position.
int valueOf(const MyDocument& document, int frame, int parameter) {
  return frameAt(document, frameKeyOf(document, frame))[parameter]._nValue;
}

RecordingCanvas drawnBy(ParameterDrawingView& view) {
  RecordingCanvas canvas;
  view.drawRect(canvas);
  return canvas;
}

// The fixed list gives the order of the result, and the window must have a button for each name in
// it.
std::vector<std::string> litChoosers(const QWidget& window) {
  static const char* const names[] = {"_F0",  "_F1",  "_F2",  "_F3",  "_F4",  "_F5", "_AV",
                                      "_APV", "_A1F", "_A2F", "_A3F", "_A4F", "_A5F"};
  std::vector<std::string> on;
  for (const char* name : names)
    if (window.findChild<QAbstractButton*>(QString::fromLatin1(name))->isChecked())
      on.emplace_back(name);
  return on;
}

// Takes the states by value, so the caller's snapshot stays whole. Comparing two snapshots treated
// this way shows that nothing but the one cell changed.
std::vector<CellState> exceptCell(std::vector<CellState> states, const std::string& key,
                                  int parameter) {
  std::erase_if(states, [&](const CellState& cell) {
    return std::get<0>(cell) == key && std::get<1>(cell) == parameter;
  });
  return states;
}

std::vector<QPoint> squares(const RecordingCanvas& canvas) {
  std::vector<QPoint> corners;
  // Size is what tells a value square from other filled rectangles: one with left 10 and right 14
  // counts if its height is 4 too.
  for (const RecordingCanvas::Box& box : canvas.filledRects)
    if (box.r.right - box.r.left == 4 && box.r.bottom - box.r.top == 4)
      corners.emplace_back(box.r.left, box.r.top);
  return corners;
}
