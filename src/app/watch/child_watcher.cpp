/*
 * Hands a replay to a child process through a private temporary folder and collects the line the
 * child ends with. Start writes the replay there and launches the child; the first Watching call
 * after the child's end reads the result, logs it and removes the folder. A non-empty folder path
 * therefore means a watch is running or not yet collected.
 */
#include "app/watch/child_watcher.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/device/log.hpp"

namespace app {

ChildRunWatcher::ChildRunWatcher(std::string program, bool headless)
    : program_(std::move(program)), headless_(headless) {}

// The child is waited for before its folder goes, so it cannot lose its files while still running.
ChildRunWatcher::~ChildRunWatcher() {
    Stop();
    child_.Wait();
    RemoveFolder();
}

// Gives an empty path when the link cannot be read, which Start then refuses as not available.
std::string ChildRunWatcher::OwnProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

bool ChildRunWatcher::Start(const std::string& replay, const std::string& banner,
                            std::string& problem) {
    // This call also collects a run that has ended but was not yet asked about, so its result is
    // logged before a new one starts.
    if (Watching()) {
        problem = "A run is being watched already.";
        return false;
    }
    if (program_.empty()) {
        problem = "Watching runs is not available here.";
        return false;
    }
    RemoveFolder();
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "pellwick-watch-XXXXXX");
    // mkdtemp replaces the six X characters in place, so the pattern holds the real path
    // afterwards, and only the owner can enter the folder.
    if (ec || !mkdtemp(pattern.data())) {
        pw::Log::Warning("cannot make a folder for the watched run");
        problem = "The run cannot be watched (no room for it).";
        return false;
    }
    folder_ = pattern;
    const std::string file = folder_ + "/watched.run";
    {
        // The inner block closes the stream, so the replay is flushed before the child opens it.
        std::ofstream out(file, std::ios::binary);
        out.write(replay.data(), static_cast<std::streamsize>(replay.size()));
        if (!out) {
            pw::Log::Warning("cannot write the watched run to " + file);
            problem = "The run cannot be watched (no room for it).";
            RemoveFolder();
            return false;
        }
    }
    std::vector<std::string> arguments = {"--watch-run", file, "--watch-banner", banner};
    if (headless_) arguments.emplace_back("--headless");
    std::string why;
    result_.clear();
    if (!child_.Start(program_, arguments, &why, folder_ + "/result.txt")) {
        pw::Log::Warning("cannot watch the run: " + why);
        problem = "The run cannot be watched here.";
        RemoveFolder();
        return false;
    }
    pw::Log::Info("watching a run in its own window: " + banner);
    return true;
}

bool ChildRunWatcher::Watching() {
    if (child_.Running()) return true;
    if (!folder_.empty()) {
        std::ifstream in(folder_ + "/result.txt");
        // Start cleared the result, so a missing or empty file leaves it empty and no outcome is
        // logged.
        std::getline(in, result_);
        if (result_.size() > 200) result_.resize(200);
        if (!result_.empty()) pw::Log::Outcome(result_);
        pw::Log::Info("the watched run ended, status " +
                      std::to_string(child_.exitStatus().value_or(-1)));
        RemoveFolder();
    }
    return false;
}

// The folder stays for the next Watching call or the destructor to clear up.
void ChildRunWatcher::Stop() {
    child_.Stop();
}

void ChildRunWatcher::RemoveFolder() {
    if (folder_.empty()) return;
    std::error_code ec;
    // The error code form does not throw, which matters because the destructor comes through here.
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

}  // namespace app
