/*
 * Tests each data file in two ways: by file identity, which catches hard links under another name,
 * and by resolved folder and name prefix, which also works before either file exists.
 */
#include "app/record_path.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// The path with links and ".." resolved as far as it exists.
fs::path Canonical(const fs::path& path) {
    std::error_code error;
    // weakly_canonical allows a missing tail, as for a recording not yet created.
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path.lexically_normal() : canonical;
}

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
        // Compares only the first name.size() characters, so "preferences.db-journal" matches
        // "preferences.db" on its first 14 and the data file's own name is returned.
        if (recordName.compare(0, name.size(), name) == 0) return name;
    }
    return {};
}

}  // namespace app
