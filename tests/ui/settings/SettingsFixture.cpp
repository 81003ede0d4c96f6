/*
 * Holds the two longer helpers of the settings fixture, one reading the application's
 * configuration file and one answering an alert.
 */
#include "SettingsFixture.h"

#include <fstream>
#include <iterator>

std::string SettingsWindow::configurationBytes() const {
  std::ifstream in(applicationConfigurationPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SettingsWindow::dismissAlert() {
  QMessageBox* alert = waitForModal<QMessageBox>();
  if (!alert) return "no alert";
  // The words are copied before the click, because the alert may be gone once it is dismissed.
  const std::string words = (alert->windowTitle() + ": " + alert->text()).toStdString();
  QTest::mouseClick(alert->buttons().front(), Qt::LeftButton);
  // Lets pending events run, so that the closed alert is not found by the next wait.
  QTest::qWait(0);
  return words;
}
