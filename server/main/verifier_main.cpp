// pellwick-verifier: replays queued score submissions headless through the
// game's code and records each verdict. Run as many as there are cores to
// spare, on any machine that reaches the database (PELLWICK_DB).

#include <atomic>
#include <chrono>
#include <exception>
#include <iostream>
#include <thread>

#include "server/config/server_config.hpp"
#include "server/main/run_as_user.hpp"
#include "server/main/stop_signals.hpp"
#include "server/store/store.hpp"
#include "server/verify/game_check.hpp"
#include "server/verify/isolated_check.hpp"
#include "server/verify/worker.hpp"

int main() {
    using namespace pw::server;
    if (RefuseRoot("pellwick-verifier")) return 1;
    const ConfigResult loaded = LoadServerConfig(ProcessEnvironment());
    if (!loaded.config) {
        std::cerr << "pellwick-verifier: " << loaded.error << "\n";
        return 2;
    }
    StopSignals signals;
    signals.Block();
    std::atomic<bool> stop = false;
    try {
        Store store(loaded.config->database, 1);
        // The server applies the migrations; a verifier started first waits
        // for the queue to exist by retrying.
        // Each run is checked in a child process, so a replay that crashes
        // the game's code is refused, not retried by every verifier.
        Worker worker(store, IsolatedCheck(GameRunCheck(), std::chrono::seconds(120)), std::cerr);
        std::thread stopper([&] {
            signals.Wait();
            stop = true;
        });
        std::cerr << "pellwick-verifier: waiting for runs to verify" << std::endl;
        worker.Run(stop, std::chrono::milliseconds(250), std::chrono::seconds(2));
        stopper.join();
    } catch (const std::exception& e) {
        std::cerr << "pellwick-verifier: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
