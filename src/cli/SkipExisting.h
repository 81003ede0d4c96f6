#pragma once

#include <string>

// Whether `output` exists and was last written after `input`: a resumed run with --skip-existing
// leaves it as it is. False when either cannot be looked at.
bool isUpToDate(const std::string& input, const std::string& output);
