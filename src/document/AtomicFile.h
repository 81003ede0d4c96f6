#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// How a write treats a missing folder: a location the user chose must exist, the application's
// own files make theirs.
enum class MissingFolder { Fail, Create };

// Writes `bytes` to `target` so that it is replaced whole or not at all: the bytes go to a new
// file beside it, which is synced, takes the old file's permission bits and is renamed over it;
// the folder is synced after, so that the rename outlives a crash. A symbolic link is written
// through: the file at the end of its chain is replaced and the link stays a link. False, with
// `error` set to cannotWrite(target, reason), when any step fails; the old file is then as it was
// and no temporary file is left.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error, MissingFolder missingFolder = MissingFolder::Fail);

// How every failed write is reported: "cannot write TARGET: reason".
std::string cannotWrite(const std::filesystem::path& target, std::string_view reason);
