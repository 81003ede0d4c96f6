#pragma once

#include <string_view>

// The program's version text: shown in the About window and tagging the configuration file.
inline constexpr std::string_view gstrVersion = "1406";
