#pragma once
// Small file helpers for the game's own files (the save file): read a whole
// file with a size cap, and replace a file so that a crash at any moment
// leaves either the old content or the new one, never a torn file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pw {

// The largest file ReadFileBytes accepts unless told otherwise.
inline constexpr std::size_t kDefaultMaxFileBytes = std::size_t{1} << 20;

// Why ReadFileBytes gave no content: the file could not be reached (it may
// be fine: no permission, an I/O error, not a regular file), or what it
// holds is too large to be ours.
enum class ReadFailure { None, CannotRead, TooLarge };

// The whole content of the file at `path`, or nullopt with a message in
// `*error` (when not null) and the kind of failure in `*failure` (when not
// null): the file cannot be opened or read, is not a regular file, or is
// larger than `maxBytes` (refused without reading it). A FIFO or device is
// refused without blocking.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string* error,
                                                       std::size_t maxBytes = kDefaultMaxFileBytes,
                                                       ReadFailure* failure = nullptr);

// For tests: sees, and may change, every content ReadFileBytes returns; it
// stands in for a disk that gives back other bytes than were written. An
// empty function removes it.
using ReadFilter = std::function<void(const std::string& path, std::vector<std::uint8_t>& bytes)>;
void SetReadFilterForTests(ReadFilter filter);

// True when `path` names a regular file (symbolic links followed).
bool FileExists(const std::string& path);

// What is at a path, symbolic links followed.
enum class PathKind { Missing, DanglingLink, Regular, Other };
PathKind ProbePath(const std::string& path);

// The file a write to `path` lands in: `path` itself, or the end of the
// chain of symbolic links it names (which need not exist yet). Empty, with a
// message, for a chain that loops or is too long.
std::string ResolveLinks(const std::string& path, std::string* error);

// True when `file` (which need not exist) lies in `folder` or below it, with
// links and ".." seen through.
bool IsWithinFolder(const std::string& file, const std::string& folder);

// Removes temporaries that WriteFileAtomic left beside `path` (or beside the
// file its link names, when that is in `linksWithin` or no folder is given)
// when a process was killed mid-write: those of processes that no longer
// run. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path, const std::string& linksWithin = {});

// The first free `path.corrupt-N` (N from 1): where a damaged file is kept
// before a fresh one takes its place. Empty when every name up to the limit
// is taken.
std::string FreeAsideName(const std::string& path);

// Replaces the file at `path` with `bytes`: writes a temporary file in the
// same folder, flushes it to the disk, renames it over `path`, then flushes
// the folder so the rename itself is durable. A symbolic link at `path` is
// kept: the file it names is replaced the same way, beside itself. When
// `linksWithin` names a folder, a link is followed only to a file in that
// folder: a link that leads elsewhere is replaced by the new file itself,
// and the file it names is left as it is. On failure the temporary is
// removed, the old file is left as it was, and a message goes to `*error`
// (when not null). A path that names something other than a regular file
// is refused.
bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error, const std::string& linksWithin = {});

}  // namespace pw
