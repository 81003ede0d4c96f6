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

// Runs `body`, taking the program's own error as one expected outcome of hostile bytes: a
// refusal, or memory that a huge announcement could not have. Any other exception escapes and
// stops the fuzzer, as a crash or a sanitizer report does.
template <class Body> void allowingRefusals(Body&& body) {
  try {
    body();
  } catch (const VeltranoError&) {
  }
}

// Opens the fuzzer's bytes into `doc` as the workstation opens a file; false when refused.
inline bool openFuzzedBytes(const std::uint8_t* data, std::size_t size, MyDocument& doc) {
  std::string error;
  bool opened = false;
  allowingRefusals([&] {
    opened =
        doc.readFromData(std::string(reinterpret_cast<const char*>(data), size), "stk", &error);
  });
  return opened;
}
