/*
 * Checks an address's scheme and, in the desktop form, hands it to the system opener in a child
 * process. Both forms of Open pass accepted addresses to Remember. The desktop form also lists the
 * child in children_, where Reap later polls it without blocking and copies the address of a
 * failed one to failures_, which TakeLateFailures empties.
 */
#include "platform/device/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/device/log.hpp"

extern char** environ;

namespace pw {
namespace {

constexpr const char* kSystemOpener = "xdg-open";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://", "mailto:"}) {
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("refused to open an address of another kind: " + url);
        return false;
    }
    Log::Info("open address " + url);
    Remember(url);
    return true;
}

// Collects children that have already ended; it does not wait for one still running.
DesktopUrlOpener::~DesktopUrlOpener() {
    Reap();
}

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("refused to open an address of another kind: " + url);
        return false;
    }
    Reap();
    std::string program = kSystemOpener;
    std::string argument = url;
    // argv needs writable characters, hence the local copies. The address stays one argument,
    // whatever characters it holds.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, kSystemOpener, nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("cannot run ") + kSystemOpener + " to open " + url);
        return false;
    }
    children_.push_back({pid, url});
    Log::Info("open address " + url);
    Remember(url);
    return true;
}

std::vector<std::string> DesktopUrlOpener::TakeLateFailures() {
    Reap();
    return std::exchange(failures_, {});
}

void DesktopUrlOpener::Reap() {
    std::erase_if(children_, [this](const Child& child) {
        int status = 0;
        const pid_t ended = waitpid(child.pid, &status, WNOHANG);
        // Still running: the entry stays for a later Reap.
        if (ended == 0) return false;
        // A child that cannot be waited for is not ours to keep.
        if (ended < 0) return true;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        const std::string how = WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                                  : "signal " + std::to_string(WTERMSIG(status));
        Log::Warning(std::string(kSystemOpener) + " could not open " + child.url + " (" + how +
                     ")");
        failures_.push_back(child.url);
        return true;
    });
}

}  // namespace pw
