#pragma once

#include <cstdint>

// The process's resident memory as the kernel counts it, in bytes.
namespace ProcessMemory {

// What is resident now (VmRSS).
std::int64_t residentBytes();
// The highest resident size since the start or the last resetPeak() (VmHWM).
std::int64_t peakBytes();
// Starts the peak over from the present resident size.
void resetPeak();

} // namespace ProcessMemory
