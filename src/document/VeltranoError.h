#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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

// The name of every failure to get memory; its reason says what the memory was for.
inline constexpr std::string_view kMemoryError = "Memory Error";

// The error of memory that could not be had; `reason` says what it was for.
inline VeltranoError memoryError(std::string reason = "Unable to allocate memory") {
  return VeltranoError(std::string(kMemoryError), std::move(reason));
}
