#include "platform/storage/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace pw {
namespace {

// Symbolic links followed before a chain counts as a loop (the kernel's own
// limit), and the most `.corrupt-N` names tried.
constexpr int kMaxLinkHops = 40;
constexpr int kMaxAsideFiles = 1000;

ReadFilter& ReadFilterSlot() {
    static ReadFilter filter;
    return filter;
}

// Owns a file descriptor; closes it on destruction unless released.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether close succeeded (it can report a
    // delayed write error).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

std::string ErrnoText(int code) {
    return std::system_category().message(code);
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A name in the same folder as `path` that no other writer (another thread
// or process) picks at the same time.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string* error,
                                                       std::size_t maxBytes, ReadFailure* failure) {
    if (failure) *failure = ReadFailure::CannotRead;
    auto fail = [&](const std::string& message) -> std::optional<std::vector<std::uint8_t>> {
        Fail(error, message);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer. It has no effect
    // on reading a regular file.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return fail("cannot open " + path + ": " + ErrnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail("cannot read " + path + ": " + ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail("cannot read " + path + ": not a regular file");
    const auto tooLarge = [&] {
        if (failure) *failure = ReadFailure::TooLarge;
        return fail("cannot read " + path + ": larger than the limit of " +
                    std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();

    // Read up to one byte past the limit: the size from fstat can be stale
    // if the file grows while it is read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > maxBytes) return tooLarge();
            bytes.resize(std::min(size * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot read " + path + ": " + ErrnoText(errno));
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > maxBytes) return tooLarge();
    bytes.resize(size);
    if (failure) *failure = ReadFailure::None;
    if (ReadFilterSlot()) ReadFilterSlot()(path, bytes);
    return bytes;
}

void SetReadFilterForTests(ReadFilter filter) {
    ReadFilterSlot() = std::move(filter);
}

PathKind ProbePath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? PathKind::Regular : PathKind::Other;
    if (errno == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        return PathKind::DanglingLink;
    }
    // Nothing there, or a folder on the way is a file: either way no file.
    return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
}

std::string ResolveLinks(const std::string& path, std::string* error) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) {
            Fail(error, "cannot read the link " + current + ": " + ErrnoText(errno));
            return {};
        }
        target.resize(static_cast<std::size_t>(n));
        // A relative target is relative to the folder holding the link.
        current =
            !target.empty() && target.front() == '/' ? target : FolderOf(current) + "/" + target;
    }
    Fail(error, "the links from " + path + " loop or are nested too deeply");
    return {};
}

bool IsWithinFolder(const std::string& file, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error) return false;
    const fs::path full = fs::weakly_canonical(fs::absolute(file, error), error);
    if (error) return false;
    const fs::path relative = full.lexically_relative(base);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

int RemoveStaleTemporaries(const std::string& path, const std::string& linksWithin) {
    if (path.empty()) return 0;  // no file: nothing beside it, never the working directory
    int removed = 0;
    std::string ignored;
    std::vector<std::string> files{path};
    if (const std::string target = ResolveLinks(path, &ignored);
        !target.empty() && target != path &&
        (linksWithin.empty() || IsWithinFolder(target, linksWithin)))
        files.push_back(target);
    for (const std::string& file : files) {
        const std::string folder = FolderOf(file);
        const std::string prefix = file.substr(file.find_last_of('/') + 1) + ".tmp-";
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            // The name is prefix + PID + "-" + counter.
            const std::string rest = name.substr(prefix.size());
            const auto dash = rest.find('-');
            if (dash == std::string::npos || dash == 0) continue;
            const std::string pidText = rest.substr(0, dash);
            if (pidText.find_first_not_of("0123456789") != std::string::npos) continue;
            const long pid = std::strtol(pidText.c_str(), nullptr, 10);
            const bool running = pid > 0 && pid <= INT_MAX &&
                                 (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
            if (running) continue;
            if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
        }
        ::closedir(dir);
    }
    return removed;
}

std::string FreeAsideName(const std::string& path) {
    for (int n = 1; n <= kMaxAsideFiles; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) return candidate;
    }
    return {};
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteFileAtomic(const std::string& linkPath, std::span<const std::uint8_t> bytes,
                     std::string* error, const std::string& linksWithin) {
    // Through a symbolic link: the link stays, the file it names is replaced
    // (unless it lies outside `linksWithin`: then the link itself is).
    std::string path = ResolveLinks(linkPath, error);
    if (path.empty()) return false;
    const bool replacingLink =
        path != linkPath && !linksWithin.empty() && !IsWithinFolder(path, linksWithin);
    if (replacingLink) path = linkPath;
    // A new file keeps the permission bits of the one it replaces.
    mode_t mode = 0644;
    struct stat old {};
    const bool replacing = !replacingLink && ::stat(path.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        return Fail(error, "cannot replace " + path + ": not a regular file");
    }
    if (replacing) mode = old.st_mode & 07777;

    std::string temporary;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temporary = TemporaryName(path);
        rawFd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (rawFd < 0 && errno != EEXIST) break;
    }
    // Messages name the temporary by the file it stands for: its own name
    // changes with every attempt, the reason does not.
    const std::string beside = "the temporary file for " + path;
    if (rawFd < 0) {
        return Fail(error, "cannot create " + beside + ": " + ErrnoText(errno));
    }
    FileDescriptor fd(rawFd);

    const auto abandon = [&](const std::string& step) {
        const std::string reason = ErrnoText(errno);
        ::unlink(temporary.c_str());
        return Fail(error, "cannot " + step + ": " + reason);
    };
    if (!WriteAll(fd.get(), bytes)) return abandon("write " + beside);
    if (replacing && ::fchmod(fd.get(), mode) != 0) return abandon("set the mode of " + beside);
    if (::fsync(fd.get()) != 0) return abandon("flush " + beside);
    if (!fd.Close()) return abandon("close " + beside);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return abandon("rename " + beside + " over it");
    }

    // The new content is in place; flushing the folder makes the rename
    // survive a power loss.
    const std::string folder = FolderOf(path);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0) {
        return Fail(error, "wrote " + path + " but cannot flush its folder " + folder + ": " +
                               ErrnoText(errno));
    }
    return true;
}

}  // namespace pw
