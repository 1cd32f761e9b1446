#pragma once
// SIGINT and SIGTERM, taken by a thread of their own: call Block() before
// starting any thread, then Wait() where the program should stop.

#include <pthread.h>
#include <csignal>

namespace pw::server {

class StopSignals {
  public:
    void Block() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    }
    // Returns the signal that came.
    int Wait() {
        int signal = 0;
        sigwait(&set_, &signal);
        return signal;
    }

  private:
    sigset_t set_{};
};

}  // namespace pw::server
