#pragma once

#include "Alerts.h"
#include "Failure.h"

#include <QString>
#include <utility>

class QWidget;

// The one boundary between an operation and Qt's event loop: runs `operation`, and when it
// throws, shows one alert on `window` (the error's name as title, what to change as message,
// one button `buttonText`) and returns false. Nothing thrown reaches the event loop.
template <class Operation>
bool guardedCall(QWidget* window, Operation&& operation, const QString& buttonText) {
  try {
    std::forward<Operation>(operation)();
    return true;
  } catch (...) {
    showAlertSheet(window, currentFailure(), buttonText);
    return false;
  }
}
