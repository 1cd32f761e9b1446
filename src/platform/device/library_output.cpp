/*
 * Points file descriptor 2 at an unlinked temporary file while an object lives, then passes what
 * was caught to Log::Info line by line. The constructor swaps the descriptors, and the destructor
 * swaps them back before it logs. When setup fails, savedStderr_ is left at -1 and the destructor
 * does nothing.
 */
#include "platform/device/library_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/device/log.hpp"

namespace pw {
namespace {

// An unlinked temporary file: nothing is left behind if the process dies.
int OpenScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/pellwick-stderr-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) unlink(pattern.c_str());
    return fd;
}

std::string ReadAll(int fd) {
    std::string text;
    // The duplicated descriptor shares its offset with this one, so after the captured writes it
    // stands at the end and must be rewound.
    if (lseek(fd, 0, SEEK_SET) != 0) return text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

LibraryOutputCapture::LibraryOutputCapture(std::string source) : source_(std::move(source)) {
    // Text buffered before the swap belongs to the real stderr, so it is flushed there first.
    std::fflush(stderr);
    captureFile_ = OpenScratchFile();
    if (captureFile_ < 0) return;
    savedStderr_ = dup(STDERR_FILENO);
    if (savedStderr_ < 0 || dup2(captureFile_, STDERR_FILENO) < 0) {
        if (savedStderr_ >= 0) close(savedStderr_);
        close(captureFile_);
        savedStderr_ = captureFile_ = -1;
    }
}

LibraryOutputCapture::~LibraryOutputCapture() {
    if (savedStderr_ < 0) return;
    std::fflush(stderr);
    dup2(savedStderr_, STDERR_FILENO);
    close(savedStderr_);
    const std::string text = ReadAll(captureFile_);
    close(captureFile_);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) Log::Info(source_ + ": " + line);
    }
}

}  // namespace pw
