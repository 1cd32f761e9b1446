/*
 * Helpers for handling a database file that may be damaged, working on the file itself without
 * opening it through SQLite. ReadHeader tells whether the file starts as a database does;
 * CopyAside and MoveAside keep it under the first free ".corrupt-N" name, one leaving the original
 * in place and the other renaming it together with its journals.
 */
#include "platform/storage/database_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace pw::dbfile {

namespace {

// The first bytes of every SQLite database file.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string ErrnoText(int code) {
    return std::system_category().message(code);
}

// Uses lstat, not stat, so a symbolic link whose target is gone still counts as taken.
bool PathTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Unreadable means that the open or the read failed. An empty file, or one of 10 bytes, is read
// without error and is NotDatabase.
Header ReadHeader(const std::string& path) {
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (!raw) return Header::Unreadable;
    const std::unique_ptr<std::FILE, FileCloser> file(raw);
    char bytes[sizeof kSqliteHeader];
    const std::size_t n = std::fread(bytes, 1, sizeof bytes, file.get());
    if (n < sizeof bytes && std::ferror(file.get())) return Header::Unreadable;
    return n == sizeof bytes && std::equal(bytes, bytes + n, kSqliteHeader) ? Header::Database
                                                                            : Header::NotDatabase;
}

namespace {

// The first `path.corrupt-N` that is free, with no journal of that name.
std::string FreeAsideName(const std::string& path, const char* const* companions, int count) {
    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool taken = PathTaken(candidate);
        // SQLite finds journals by name, so a leftover "x.corrupt-1-wal" would be paired with a
        // new "x.corrupt-1"; such a number is passed over and 2 is tried.
        for (int i = 0; i < count; ++i)
            taken = taken || PathTaken(candidate + companions[i]);
        if (!taken) return candidate;
    }
    return {};
}

}  // namespace

// The "./" makes SQLite see a plain file name: ":memory:" becomes "./:memory:" and names a file,
// not an in-memory database.
std::string SqlitePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return "./" + path;
}

bool CopyAside(const std::string& path, std::string* aside, std::string* error) {
    static constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
    const std::string candidate = FreeAsideName(path, kCompanions, 3);
    if (candidate.empty()) {
        *error = "every name up to " + path + ".corrupt-1000 is taken";
        return false;
    }
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        *error = ErrnoText(errno);
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> source(in);
    // "x": never over a file that appeared meanwhile.
    std::FILE* out = std::fopen(candidate.c_str(), "wbx");
    if (!out) {
        *error = ErrnoText(errno);
        return false;
    }
    bool ok = true;
    {
        const std::unique_ptr<std::FILE, FileCloser> target(out);
        char buffer[16384];
        std::size_t n;
        while (ok && (n = std::fread(buffer, 1, sizeof buffer, source.get())) > 0)
            ok = std::fwrite(buffer, 1, n, target.get()) == n;
        // fread returns 0 both at the end and on an error, so the error flag has to tell them
        // apart. The flush brings out a full disk before success is reported.
        ok = ok && !std::ferror(source.get()) && std::fflush(target.get()) == 0;
        // The reason is taken before the block ends, since closing the file may change errno.
        if (!ok) *error = ErrnoText(errno);
    }
    if (!ok) {
        // The exclusive open made this file, so removing the partial copy cannot delete anyone
        // else's.
        std::remove(candidate.c_str());
        return false;
    }
    *aside = candidate;
    return true;
}

bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
    static constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool taken = PathTaken(candidate);
        for (const char* suffix : kCompanions)
            taken = taken || PathTaken(candidate + suffix);
        if (taken) continue;
        // rename replaces an existing target without asking, hence the search for a free name
        // first. A failure here leaves everything where it was.
        if (std::rename(path.c_str(), candidate.c_str()) != 0) {
            *error = ErrnoText(errno);
            return false;
        }
        *aside = candidate;
        // Journals follow under the matching name, "x-wal" to "x.corrupt-1-wal", so they stay
        // paired with their file and are not picked up by a new database at the old path. If one
        // fails, the main file has already moved and the aside name is already set, although the
        // result is false.
        for (const char* suffix : kCompanions) {
            const std::string companion = path + suffix;
            if (!PathTaken(companion)) continue;
            if (std::rename(companion.c_str(), (candidate + suffix).c_str()) != 0) {
                *error = "moved the file but not " + companion + ": " + ErrnoText(errno);
                return false;
            }
        }
        return true;
    }
    *error = "every name up to " + path + ".corrupt-1000 is taken";
    return false;
}

}  // namespace pw::dbfile
