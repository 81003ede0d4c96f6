#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// The window-modal sheet or alert of type T that a command opened, once it is up; null when
// none came within two seconds.
template <class T> T* waitForModal() {
  T* modal = nullptr;
  const bool appeared = QTest::qWaitFor(
      [&] { return (modal = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr; },
      2000);
  return appeared ? modal : nullptr;
}
