/*
 * Examines a path before a recording is written to it, first for a clash with the data files and
 * then for obstacles to writing. Both checks only query the file system, without creating or
 * opening anything, and the runner refuses to start on any non-empty answer.
 */
#include "app/record_path.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// The path with links and ".." resolved as far as it exists.
fs::path Canonical(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    // When resolving fails, a purely textual clean-up still gives the caller a path to compare.
    return error ? path.lexically_normal() : canonical;
}

// Device and inode together identify a file, so hard links and symbolic links to it match. A
// missing file never matches, which is why DataFileNamedBy also compares names.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::string DataFileNamedBy(const std::string& recordPath, const std::string& dataFolder,
                            const std::vector<std::string>& dataFiles) {
    const fs::path record = Canonical(recordPath);
    const fs::path folder = Canonical(dataFolder);
    for (const std::string& name : dataFiles) {
        const fs::path file = folder / name;
        if (SameFile(recordPath, file.string())) return name;
        if (record.parent_path() != folder) continue;
        // "gameData.dat.tmp-...", "preferences.db-journal", "pellwick.log.old".
        const std::string recordName = record.filename().string();
        // A prefix test, so the exact name matches as well, even before that file exists.
        if (recordName.compare(0, name.size(), name) == 0) return name;
    }
    return {};
}

std::string RecordPathProblem(const std::string& recordPath) {
    const fs::path record(recordPath);
    // A trailing slash, as in "runs/", leaves the filename empty, and so does an empty path.
    if (record.filename().empty()) return "it names a folder, not a file";
    const fs::path parent = record.has_parent_path() ? record.parent_path() : fs::path(".");
    const std::string folder = parent.string();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "the folder " + folder + " does not exist";
        return "cannot reach the folder " + folder + ": " + std::system_category().message(errno);
    }
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    // An existing file is judged by its own permission, without asking about the folder's.
    if (::stat(recordPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (::access(recordPath.c_str(), W_OK) != 0) {
            return "the file may not be written to: " + std::system_category().message(errno);
        }
        return {};
    }
    // Creating a new file takes both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the folder " + folder +
               " may not be written to: " + std::system_category().message(errno);
    }
    return {};
}

}  // namespace app
