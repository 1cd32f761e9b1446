/*
 * Takes the lock on a data folder and, when another copy holds it, words the refusal for the
 * terminal and for a box. The lock travels to the caller inside the returned claim, refused or
 * not.
 */
#include "app/folder_claim.hpp"

#include <cstdio>

#include "platform/window/message_box.hpp"

namespace app {

std::string FolderInUseMessage(const std::string& folder, const pw::DataFolderLock& lock) {
    std::string holder;
    // An unknown holder leaves the phrase out; process 4121 would give " (process 4121)".
    if (lock.holder()) holder = " (process " + std::to_string(*lock.holder()) + ")";
    return "the data folder " + folder + " is in use by another copy of the game" + holder +
           "; close that copy first, or give this one another --data-dir";
}

FolderClaim ClaimDataFolder(const std::string& folder, bool atWindow) {
    FolderClaim claim{pw::DataFolderLock::Take(folder), false};
    // Every other outcome leaves `refused` false, so that flag alone does not prove the lock was
    // obtained.
    if (claim.lock.outcome() != pw::DataFolderLock::Outcome::InUse) return claim;
    claim.refused = true;
    const std::string message = FolderInUseMessage(folder, claim.lock);
    std::fprintf(stderr, "pellwick: %s\n", message.c_str());
    if (atWindow) {
        // The box does not wrap its text: one short line each.
        std::string holder;
        // The box repeats the wording of FolderInUseMessage with its own line breaks, so a change
        // to one belongs in both.
        if (claim.lock.holder()) holder = " (process " + std::to_string(*claim.lock.holder()) + ")";
        pw::ShowErrorBox("Pellwick", "The data folder\n" + folder +
                                         "\nis in use by another copy of the game" + holder +
                                         ".\n\nClose that copy first, or give this one\nanother "
                                         "--data-dir.");
    }
    return claim;
}

}  // namespace app
