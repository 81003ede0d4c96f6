#pragma once

// The program's version text: shown in the About window and tagging the configuration file.
inline constexpr const char* gstrVersion = "1406";
