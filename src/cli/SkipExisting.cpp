/*
 * Compares last write times: equal times, or one that cannot be read, count as not up to date.
 */
#include "SkipExisting.h"

#include <filesystem>

bool isUpToDate(const std::string& input, const std::string& output) {
  std::error_code inError;
  std::error_code outError;
  const auto inTime = std::filesystem::last_write_time(input, inError);
  const auto outTime = std::filesystem::last_write_time(output, outError);
  return !inError && !outError && outTime > inTime;
}
