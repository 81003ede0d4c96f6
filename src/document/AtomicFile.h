#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Writes `bytes` to a new file beside `target` and renames it over `target`, so the old file
// stays whole until the new one is complete. False, with the reason, when any step fails; the
// temporary file is then removed.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error);
