/*
 * Checks an address against a short list of schemes, then either just records it (the base class)
 * or starts the system opener for it (the desktop class). Remember is reached only after
 * acceptance, and on the desktop after a successful start. Started children stay in children_
 * until Reap finds them ended.
 */
#include "platform/device/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/device/log.hpp"

extern char** environ;

namespace pw {
namespace {

constexpr const char* kSystemOpener = "xdg-open";

// Only `text` is lowered, so `prefix` must be given in lower case.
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

DesktopUrlOpener::~DesktopUrlOpener() {
    Reap(false);
}

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("refused to open an address of another kind: " + url);
        return false;
    }
    // Collecting here keeps ended children from piling up as zombies between calls.
    Reap(false);
    std::string program = kSystemOpener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. Zero means the child was started, not that
    // the address was shown.
    const int error = posix_spawnp(&pid, kSystemOpener, nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("cannot run ") + kSystemOpener + " to open " + url);
        return false;
    }
    children_.push_back(pid);
    Log::Info("open address " + url);
    Remember(url);
    return true;
}

void DesktopUrlOpener::Reap(bool wait) {
    std::erase_if(children_, [wait](int pid) {
        int status = 0;
        // With WNOHANG, 0 means the child still runs and keeps its entry. Its pid (just collected)
        // or -1 (nothing to wait for) drops it.
        return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

}  // namespace pw
