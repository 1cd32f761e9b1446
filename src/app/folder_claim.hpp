#pragma once
// One copy of the game per data folder: the run claims the folder before it
// reads or writes anything in it, and a second copy on the same folder stops
// there (status 1) with a message naming the folder, in a box as well when a
// person started it at a window.

#include <string>

#include "platform/storage/folder_lock.hpp"

namespace app {

// The lock on `folder`, or nothing after telling the player that another
// copy holds it (on the terminal, and in a box when `atWindow`). A folder
// that cannot be locked at all (read-only, say) is let through: the caller
// logs `lock.problem()` once the log is open.
struct FolderClaim {
    pw::DataFolderLock lock;
    bool refused = false;
};
FolderClaim ClaimDataFolder(const std::string& folder, bool atWindow);

// The line printed when another copy holds `folder`.
std::string FolderInUseMessage(const std::string& folder, const pw::DataFolderLock& lock);

}  // namespace app
