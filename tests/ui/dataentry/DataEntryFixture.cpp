#include "DataEntryFixture.h"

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
  ASSERT_EQ(view("_viewF0").size(), QSize(600, 100));
}

void DataEntryTest::TearDown() {
  if (main) main->document().updateChangeCount(MyDocument::Change::Cleared);
  QApplication::closeAllWindows();
}

dataentryGraphicalController* DataEntryTest::openDataEntry() {
  QAction* command = main->command(QStringLiteral("_dataentryGraphical:"));
  if (!command) return nullptr;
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
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return board.width() == width && board.geometry().bottom() == height - 1; }, 2000));
}

DocumentSession& DataEntryTest::session() const {
  return main->session();
}

MyDocument& DataEntryTest::doc() const {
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

void DataEntryTest::stroke(QWidget& target, const std::vector<QPoint>& points) {
  QTest::mousePress(&target, Qt::LeftButton, {}, points.front());
  for (std::size_t i = 1; i < points.size(); ++i)
    QTest::mouseMove(&target, points[i]);
  QTest::mouseRelease(&target, Qt::LeftButton, {}, points.back());
}

void DataEntryTest::click(QWidget& target) {
  QTest::mouseClick(&target, Qt::LeftButton);
}

std::string DataEntryTest::keyOf(int frame) const {
  return std::next(doc()._dataTableDictionary.begin(), frame)->first;
}

int DataEntryTest::value(int frame, int parameter) const {
  return doc()._dataTableDictionary.at(keyOf(frame))[parameter]._nValue;
}

RecordingCanvas DataEntryTest::drawn(ParameterDrawingView& target) const {
  RecordingCanvas canvas;
  target.drawRect(canvas);
  return canvas;
}

std::vector<CellState> exceptCell(std::vector<CellState> states, const std::string& key,
                                  int parameter) {
  std::erase_if(states, [&](const CellState& cell) {
    return std::get<0>(cell) == key && std::get<1>(cell) == parameter;
  });
  return states;
}

std::vector<QPoint> squares(const RecordingCanvas& canvas) {
  std::vector<QPoint> corners;
  for (const RecordingCanvas::Box& box : canvas.filledRects)
    if (box.r.right - box.r.left == 4 && box.r.bottom - box.r.top == 4)
      corners.emplace_back(box.r.left, box.r.top);
  return corners;
}
