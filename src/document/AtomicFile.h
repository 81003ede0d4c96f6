#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// How a write treats a missing folder: a location the user chose must exist, the application's
// own files make theirs.
enum class MissingFolder { Fail, Create };

// How a write treats a file the user may not write (no write permission for them, or no write
// bit at all): refused by default; replaced only when the user said so, as editors do.
enum class ReadOnlyTarget { Refuse, Overwrite };

// Writes `bytes` to `target` so that a regular file is replaced whole or not at all:
// - The bytes go to an unnamed file in the target's folder (a named one, `.veltrano-` and a few
//   hex digits, where the file system has no unnamed files; it is removed when the process is
//   interrupted by a catchable signal), which is synced, takes the old file's owner, group and
//   permission bits and is then put in place by a rename.
// - A file with several hard links, or whose owner the process cannot give a new file, is
//   rewritten in place once the complete new content is synced beside it, so that every link and
//   the owner stay; should that rewrite fail or be interrupted, the named copy beside it keeps
//   the new content (a failure's error names it).
// - A symbolic link is written through: the file at the end of its chain is replaced and the link
//   stays a link.
// - An existing target that is not a regular file (a pipe, a device, `/dev/stdout`) is written
//   into directly; a folder is refused.
// False, with `error` set to cannotWrite(target, reason), when any step fails; the old file is
// then as it was and nothing is left beside it.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error, MissingFolder missingFolder = MissingFolder::Fail,
                         ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);

// Whether `target` (through its links) is an existing regular file that writeFileAtomically
// refuses as read-only but could replace with ReadOnlyTarget::Overwrite, its folder allowing it.
bool isReadOnlyButReplaceable(const std::filesystem::path& target);

// How every failed write is reported: "cannot write TARGET: reason".
std::string cannotWrite(const std::filesystem::path& target, std::string_view reason);
