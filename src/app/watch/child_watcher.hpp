#pragma once
// The runner's `RunWatcher`: plays a fetched run in a window of its own, in
// a child process of ours (`pellwick --watch-run FILE --watch-banner TEXT`)
// that reads and writes no data folder. The player's own game (its world,
// its data, the random generators, the run-long record) is never touched by
// the watched run; it only waits for the child to end. The replay is kept
// in a private temporary folder while the child plays it, removed after.

#include <string>

#include "platform/device/child_process.hpp"
#include "services/run_watcher.hpp"

namespace app {

class ChildRunWatcher : public RunWatcher {
  public:
    // `program`: the game's own executable; `headless`: the child plays
    // without a window (as its parent does).
    ChildRunWatcher(std::string program, bool headless);
    ~ChildRunWatcher() override;

    bool Start(const std::string& replay, const std::string& banner, std::string& problem) override;
    bool Watching() override;
    void Stop() override;

    // The child's exit status after its last watch (none while one plays),
    // and the line it ended with ("watched run: BOARD score N", "watching
    // stopped"; empty when it printed none).
    std::optional<int> lastStatus() const { return child_.exitStatus(); }
    const std::string& lastResult() const { return result_; }
    // The running game's own executable.
    static std::string OwnProgram();

  private:
    void RemoveFolder();

    std::string program_;
    bool headless_;
    pw::ChildProcess child_;
    std::string folder_;
    std::string result_;
};

}  // namespace app
