#pragma once
// A child process killed at an instant of its work, for tests that a write
// the game makes leaves whole files however it is cut short. The child talks
// to the parent through a pipe; the parent kills it with SIGKILL and reads
// what it said before it died.

#include <sys/types.h>
#include <unistd.h>

#include <functional>

namespace pwtest {

// How many kill trials a test runs: PW_KILL_TRIALS when it holds a positive
// number (scripts/kill_trials.sh sets it), `byDefault` otherwise.
int KillTrials(int byDefault);

class KilledChild {
  public:
    // Forks a child that runs `body` with the write end of the pipe; `body`
    // is not to return (a child that does ends at once, on its own).
    explicit KilledChild(const std::function<void(int pipe)>& body);
    // Kills a child still running and closes the pipe.
    ~KilledChild();
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    // Whether the pipe and the child came up.
    bool running() const { return pid_ > 0; }
    // Kills the child with SIGKILL and waits for it: true when the signal
    // ended it, false when it had ended on its own or could not be waited for.
    bool Kill();
    // The next message of type T the child wrote; false at the pipe's end
    // (read the rest once the child is dead).
    template <class T>
    bool Receive(T& message) {
        return pipe_ >= 0 && read(pipe_, &message, sizeof message) == sizeof message;
    }

  private:
    pid_t pid_ = -1;
    int pipe_ = -1;  // the read end
};

}  // namespace pwtest
