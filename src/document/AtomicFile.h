#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

// Writes `bytes` to a temporary file beside `target` and renames it over the target, so a
// failed write leaves the old file intact. Returns an empty text on success, else the reason.
std::string writeFileAtomically(const std::filesystem::path& target,
                                std::span<const std::byte> bytes);
