#pragma once
// A program of ours run beside the game: started with its arguments (no
// shell between), asked each frame whether it still runs, stopped with
// SIGTERM on request. A child still running when its handle goes is
// stopped and waited for, so none is left behind.

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace pw {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `arguments`; false (with why) when it cannot.
    // A child already running is stopped first.
    // Its standard output goes to `outputFile` when one is named.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               std::string* problem, const std::string& outputFile = {});
    // Whether it still runs (an ended child is waited for here).
    bool Running();
    // Asks it to stop (SIGTERM); Running() says when it has.
    void Stop();
    // Waits until it has ended.
    void Wait();
    // Its exit status once ended (-1 for a signal), none before.
    std::optional<int> exitStatus() const { return status_; }
    // Its process id while it runs, else 0.
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
    std::optional<int> status_;
};

}  // namespace pw
