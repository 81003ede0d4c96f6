#pragma once

#include <iostream>
#include <string_view>

// The player's diagnostics: one short line to standard error each, no levels.
inline void audioLog(std::string_view line) {
  std::cerr << line << '\n';
}
