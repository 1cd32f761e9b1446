#pragma once
// Small file helpers for the game's own files (the save file): read a whole
// file with a size cap, and replace a file so that a crash at any moment
// leaves either the old content or the new one, never a torn file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pw {

// The largest file ReadFileBytes accepts unless told otherwise.
inline constexpr std::size_t kDefaultMaxFileBytes = std::size_t{1} << 20;

// The whole content of the file at `path`, or nullopt with a message in
// `*error` (when not null): the file cannot be opened or read, is not a
// regular file, or is larger than `maxBytes` (refused without reading it).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string* error,
                                                       std::size_t maxBytes = kDefaultMaxFileBytes);

// True when `path` names a regular file (symbolic links followed).
bool FileExists(const std::string& path);

// Replaces the file at `path` with `bytes`: writes a temporary file in the
// same folder, flushes it to the disk, renames it over `path`, then flushes
// the folder so the rename itself is durable. On failure the temporary is
// removed, the old file is left as it was, and a message goes to `*error`
// (when not null).
bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error);

}  // namespace pw
