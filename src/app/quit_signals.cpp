#include "app/quit_signals.hpp"

#include <csignal>
#include <initializer_list>

namespace app {
namespace {

volatile std::sig_atomic_t received = 0;

void OnQuitSignal(int) {
    received = 1;
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted reads and writes: a signal during a save must not
    // make it fail half-way.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool QuitSignalReceived() {
    return received != 0;
}

}  // namespace app
