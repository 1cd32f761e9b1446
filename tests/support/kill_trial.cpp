/*
 * Forks a child that runs a test body with the write end of a pipe, then kills it with SIGKILL and
 * reaps it.
 */
#include "support/kill_trial.hpp"

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>

namespace pwtest {

int KillTrials(int byDefault) {
    const char* text = std::getenv("PW_KILL_TRIALS");
    const int n = text ? std::atoi(text) : 0;
    // Unset, non-numeric, zero or negative settings give the default.
    return n > 0 ? n : byDefault;
}

KilledChild::KilledChild(const std::function<void(int pipe)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        // A body that returns ends here, and Kill then reports false.
        _exit(3);
    }
    // While the parent kept this end open, its reads would never see end of file.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return;
    }
    pid_ = child;
    pipe_ = fds[0];
}

KilledChild::~KilledChild() {
    if (pid_ > 0) Kill();
    if (pipe_ >= 0) close(pipe_);
}

bool KilledChild::Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    const bool waited = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return waited && WIFSIGNALED(status);
}

}  // namespace pwtest
