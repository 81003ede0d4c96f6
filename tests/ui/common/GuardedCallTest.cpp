/*
 * Passes guardedCall operations that throw or succeed and checks its return value and the alert it
 * leaves on the window. One parameterized test takes the failures from a table of cases, finds the
 * alert through the application's active modal widget and closes it by its button.
 */
#include "ui/common/GuardedCall.h"

#include "document/VeltranoError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct FailureCase {
  const char* what;
  std::function<void()> operation;
  const char* title;
  const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the case's text instead of its
// raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
  *out << failure.what;
}

class GuardedCall : public ::testing::TestWithParam<FailureCase> {};

// Processes events for up to 2 s; null when no modal widget came or when it is not a message box.
QMessageBox* shownAlert() {
  QMessageBox* box = nullptr;
  const bool shown = QTest::qWaitFor(
      [&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 2000);
  return shown ? box : nullptr;
}

} // namespace

TEST_P(GuardedCall, AFailureBecomesOneAlertOnTheWindowWithItsText) {
  QWidget window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The call has to return while the alert is still to be answered: the lines that answer it come
  // after.
  EXPECT_FALSE(guardedCall(&window, GetParam().operation, QStringLiteral("Close")));
  QMessageBox* box = shownAlert();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parentWidget(), &window);
  EXPECT_EQ(box->windowTitle().toStdString(), GetParam().title);
  EXPECT_EQ(box->text().toStdString(), GetParam().message);
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), "Close");
  // Ends the modal state, so that the next case does not find this box.
  box->buttons().front()->click();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, GuardedCall,
    ::testing::Values(
        FailureCase{"the program's own error",
                    [] { throw VeltranoError("Range Error", "Give a value of 1 ... 5."); },
                    "Range Error", "Give a value of 1 ... 5."},
        FailureCase{"memory", [] { throw std::bad_alloc(); }, "Memory Error",
                    "Unable to allocate memory"},
        FailureCase{"any other exception", [] { throw std::out_of_range("array::at: 7 >= 4"); },
                    "Error", "array::at: 7 >= 4"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
      // Test names may not hold spaces or punctuation, so only letters are kept: "the program's
      // own error" becomes "theprogramsownerror". Cases need texts that still differ after this.
      std::string name;
      for (const char c : std::string(info.param.what))
        if (std::isalpha(static_cast<unsigned char>(c))) name += c;
      return name;
    });

TEST(GuardedCallSuccess, RunsTheOperationAndShowsNothing) {
  QWidget window;
  int ran = 0;
  EXPECT_TRUE(guardedCall(
      &window, [&] { ++ran; }, QStringLiteral("OK")));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
