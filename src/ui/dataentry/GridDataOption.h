#pragma once

#include <cstdint>
#include <filesystem>

// Keeps the trace window's display option for the windows of later documents: rewrites the i32
// at kShowGridDataAt of the configuration file at `path` to `show` (0 or 1) and writes the
// file back whole and atomically. Only a file that carries the program's version and is at
// least as long as the configuration layout is touched, and nothing else of it changes. False
// when the file was left as it was (missing, foreign, short, or not writable).
bool storeShowGridData(const std::filesystem::path& path, std::uint8_t show);
