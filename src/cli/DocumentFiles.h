#pragma once

#include "document/MyDocument.h"

#include <filesystem>
#include <memory>

// Opens `path` as the workstation opens a file; a conversion alert goes to standard error.
// Throws InputError naming the file when it cannot be read or opened.
std::unique_ptr<MyDocument> openDocument(const std::filesystem::path& path);

// Writes `bytes` to `path` atomically; throws InputError naming the file when that fails.
void writeOutput(const std::filesystem::path& path, std::span<const std::byte> bytes);
