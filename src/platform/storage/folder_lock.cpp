#include "platform/storage/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/storage/data_folder.hpp"

namespace pw {
namespace {

// Opens that raced with another process replacing the file are tried again
// this many times.
constexpr int kAttempts = 16;

std::string ErrnoText(int code) {
    return std::system_category().message(code);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process id the file holds, if it holds one.
std::optional<long> HolderIn(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

DataFolderLock DataFolderLock::Take(const std::string& folder) {
    DataFolderLock lock;
    lock.path_ = DataPath(folder, kDataFolderLockFile);
    const char* path = lock.path_.c_str();
    const auto unavailable = [&](std::string problem) {
        lock.Release();
        lock.outcome_ = Outcome::Unavailable;
        lock.problem_ = std::move(problem);
        return std::move(lock);
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // O_NOFOLLOW: the lock file is the folder's own; a link there must
        // not make the game create or lock a file elsewhere. O_NONBLOCK: a
        // FIFO in its place must not hold the start.
        constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
        bool writable = true;
        lock.fd_ = ::open(path, O_RDWR | O_CREAT | kFlags, 0644);
        if (lock.fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A read-only folder or file: a lock on a file opened for
            // reading works as well.
            writable = false;
            lock.fd_ = ::open(path, O_RDONLY | kFlags);
        }
        if (lock.fd_ < 0) {
            const int error = errno;
            struct stat st {};
            if (error == ELOOP && ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
                // Only the link goes, never the file it names.
                if (::unlink(path) != 0 && errno != ENOENT) {
                    return unavailable("cannot remove the link " + lock.path_ + ": " +
                                       ErrnoText(errno));
                }
                continue;
            }
            return unavailable("cannot open " + lock.path_ + ": " + ErrnoText(error));
        }
        struct stat opened {};
        if (::fstat(lock.fd_, &opened) != 0) {
            return unavailable("cannot read " + lock.path_ + ": " + ErrnoText(errno));
        }
        if (!S_ISREG(opened.st_mode)) return unavailable(lock.path_ + " is not a regular file");
        if (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                lock.holder_ = HolderIn(lock.fd_);
                lock.Release();
                lock.outcome_ = Outcome::InUse;
                return lock;
            }
            return unavailable("cannot lock " + lock.path_ + ": " + ErrnoText(errno));
        }
        // The file locked must still be the one at the path: a lock on a
        // file that was replaced meanwhile guards nothing.
        struct stat now {};
        if (::lstat(path, &now) != 0 || !SameFile(now, opened)) {
            lock.Release();
            continue;
        }
        if (writable) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(lock.fd_, 0) == 0) {
                [[maybe_unused]] const ssize_t n = ::pwrite(lock.fd_, pid.data(), pid.size(), 0);
            }
        }
        lock.outcome_ = Outcome::Held;
        return lock;
    }
    return unavailable(lock.path_ + " was replaced by another process at every try");
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      outcome_(other.outcome_),
      path_(std::move(other.path_)),
      holder_(other.holder_),
      problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
        path_ = std::move(other.path_);
        holder_ = other.holder_;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    // Closing the only descriptor of the open file ends its lock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace pw
