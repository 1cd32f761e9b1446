/*
 * Chooses the folder for the player's data from the override, the environment or the user
 * database, creates it, and joins file names to it. ResolveDataFolder only logs a failure, so its
 * result is not proof that the folder exists.
 */
#include "platform/storage/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/device/log.hpp"

namespace pw {
namespace {

// An unset variable and an empty one both come back as an empty string, so callers test only for
// that.
std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = EnvValue("HOME");
    if (!home.empty()) return home;
    // Reached when HOME is unset or empty; the working directory is the last resort.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string DefaultFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and is ignored.
    const std::string xdg = EnvValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return DataPath(xdg, "pellwick");
    return DataPath(HomeFolder(), ".local/share/pellwick");
}

}  // namespace

std::string ResolveDataFolder(const std::optional<std::string>& overridePath) {
    const std::string folder =
        overridePath && !overridePath->empty() ? *overridePath : DefaultFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("cannot create the data folder " + folder + ": " + error.message());
    } else if (!std::filesystem::is_directory(folder, error)) {
        Log::Error("the data folder " + folder + " is not a folder");
    }
    return folder;
}

// Adds a slash only where one is missing: "/data" and "/data/" both give "/data/save" for "save".
std::string DataPath(const std::string& folder, const std::string& fileName) {
    if (folder.empty()) return {};
    if (folder.back() == '/') return folder + fileName;
    return folder + "/" + fileName;
}

}  // namespace pw
