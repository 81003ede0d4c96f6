#pragma once

#include "document/MyDocument.h"
#include "document/VeltranoError.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A broken invariant stops the fuzzer with the input that broke it.
inline void check(bool invariant) {
  if (!invariant) __builtin_trap();
}

// Inputs up to this size never need more memory than the machine has: the targets build tables
// of a few thousand frames at most, and every size a file announces is checked against what it
// holds before it is allocated.
inline constexpr std::size_t kSmallInput = std::size_t{1} << 20;

// Runs `body` on the fuzzer's `inputSize` bytes, taking the program's own error as one expected
// outcome of hostile bytes: a refusal, or, for a large input, memory that a huge announcement
// could not have. A small input that runs out of memory is a finding, as is any other exception,
// which escapes and stops the fuzzer as a crash or a sanitizer report does.
template <class Body> void allowingRefusals(std::size_t inputSize, Body&& body) {
  try {
    body();
  } catch (const VeltranoError& e) {
    check(!(e.name == kMemoryError && inputSize <= kSmallInput));
  }
}

// Opens the fuzzer's bytes into `doc` as the workstation opens a file; false when refused.
inline bool openFuzzedBytes(const std::uint8_t* data, std::size_t size, MyDocument& doc) {
  std::string error;
  bool opened = false;
  allowingRefusals(size, [&] {
    opened =
        doc.readFromData(std::string(reinterpret_cast<const char*>(data), size), "stk", &error);
  });
  return opened;
}
