#pragma once

#include <stdexcept>
#include <string>

// The one error an operation raises when it cannot continue. The window that started the work
// shows `name` as the alert's title and `reason` as its message.
class VeltranoError : public std::runtime_error {
public:
  VeltranoError(std::string errorName, std::string errorReason)
      : std::runtime_error(errorName + ": " + errorReason), name(std::move(errorName)),
        reason(std::move(errorReason)) {}

  std::string name;
  std::string reason;
};
