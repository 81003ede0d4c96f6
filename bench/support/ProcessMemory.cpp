#include "ProcessMemory.h"

#include <fstream>
#include <string>

namespace {

std::int64_t statusField(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(name + ":")) return std::stoll(line.substr(name.size() + 1)) * 1024;
  return 0;
}

} // namespace

namespace ProcessMemory {

std::int64_t residentBytes() {
  return statusField("VmRSS");
}

std::int64_t peakBytes() {
  return statusField("VmHWM");
}

void resetPeak() {
  // "5" resets the peak resident size to the present one.
  std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace ProcessMemory
