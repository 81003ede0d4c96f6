#pragma once

#include "document/MyDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A broken invariant stops the fuzzer with the input that broke it.
inline void check(bool invariant) {
  if (!invariant) __builtin_trap();
}

// Opens the fuzzer's bytes into `doc` as the workstation opens a file; false when refused.
inline bool openFuzzedBytes(const std::uint8_t* data, std::size_t size, MyDocument& doc) {
  std::string error;
  return doc.readFromData(std::string(reinterpret_cast<const char*>(data), size), "stk", &error);
}
