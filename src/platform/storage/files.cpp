#include "platform/storage/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace pw {
namespace {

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
                                                       std::size_t maxBytes) {
    auto fail = [&](const std::string& message) -> std::optional<std::vector<std::uint8_t>> {
        Fail(error, message);
        return std::nullopt;
    };
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return fail("cannot open " + path + ": " + ErrnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail("cannot read " + path + ": " + ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail("cannot read " + path + ": not a regular file");
    const auto tooLarge = [&] {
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
    return bytes;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error) {
    // A new file keeps the permission bits of the one it replaces.
    mode_t mode = 0644;
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing) mode = old.st_mode & 07777;

    std::string temporary;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temporary = TemporaryName(path);
        rawFd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (rawFd < 0 && errno != EEXIST) break;
    }
    if (rawFd < 0) {
        return Fail(error, "cannot create " + temporary + ": " + ErrnoText(errno));
    }
    FileDescriptor fd(rawFd);

    const auto abandon = [&](const std::string& step) {
        const std::string reason = ErrnoText(errno);
        ::unlink(temporary.c_str());
        return Fail(error, "cannot " + step + ": " + reason);
    };
    if (!WriteAll(fd.get(), bytes)) return abandon("write " + temporary);
    if (replacing && ::fchmod(fd.get(), mode) != 0) return abandon("set the mode of " + temporary);
    if (::fsync(fd.get()) != 0) return abandon("flush " + temporary);
    if (!fd.Close()) return abandon("close " + temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return abandon("rename " + temporary + " to " + path);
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
