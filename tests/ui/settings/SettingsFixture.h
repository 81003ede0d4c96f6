#pragma once

#include "ModalWait.h"
#include "document/ConfigurationFile.h"
#include "document/MyDocument.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"
#include "ui/maintable/mainTable.h"
#include "ui/settings/SettingsSheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A document's main window, as the workstation opens it, with the commands and controls of the
// settings sheets driven as a user drives them.
class SettingsWindow : public ::testing::Test {
protected:
  // Every test starts from the built-in settings, as a fresh installation does.
  void SetUp() override {
    std::filesystem::remove(applicationConfigurationPath());
    open(app.newDocument());
  }
  void TearDown() override {
    if (window) window->session().discardChanges();
    QApplication::closeAllWindows();
  }

  // Shows the window and waits for the synthesis every document starts with.
  void open(mainWindowController* opened) {
    window = opened;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(synthesized());
  }

  DocumentSession& session() { return window->session(); }
  const MyDocument& doc() { return window->document(); }

  // Chooses the menu command and returns the sheet it opened (null, with a failure, if none).
  template <class Sheet> Sheet* openSheet(const char* command) {
    trigger(command);
    Sheet* sheet = waitForModal<Sheet>();
    EXPECT_NE(sheet, nullptr) << command;
    if (sheet) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
    }
    return sheet;
  }
  void trigger(const char* command) {
    window->validateCommands();
    QAction* action = window->command(QString::fromLatin1(command));
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }

  // Replaces the field's text as a user does: a click, select all, the new text.
  static void type(QLineEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
  }
  // Clicks a check box or a radio button on its indicator, at the left of the control.
  static void clickChoice(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  static void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Waits until the current signal follows the table.
  bool synthesized() {
    return QTest::qWaitFor(
        [&] { return !session().isSynthesizing() && !session().needsSynthesis(); }, 20000);
  }

  std::string configurationBytes() const;

  // Dismisses the alert that came up and returns its title and text ("title: text").
  static std::string dismissAlert();

  VeltranoApplication app;
  QPointer<mainWindowController> window;
};
