// pellwick-server: the leaderboard and achievements service. Configured by
// its environment or a config file (server/config/server_config.hpp);
// applies the schema's migrations, then serves until SIGINT or SIGTERM.

#include <httplib.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "server/config/server_config.hpp"
#include "server/http/api.hpp"
#include "server/http/listen.hpp"
#include "server/main/run_as_user.hpp"
#include "server/main/stop_signals.hpp"
#include "server/store/store.hpp"

// Brings the service up in dependency order: configuration, signal mask, database, API, socket,
// then serving. Returns 2 when the configuration does not load, and 1 when run as root, when the
// port cannot be bound or when an exception reaches the handler below.
int main() {
    using namespace pw::server;
    if (RefuseRoot("pellwick-server")) return 1;
    const ConfigResult loaded = LoadServerConfig(ProcessEnvironment());
    if (!loaded.config) {
        std::cerr << "pellwick-server: " << loaded.error << "\n";
        return 2;
    }
    const ServerConfig& config = *loaded.config;
    StopSignals signals;
    // New threads inherit the signal mask, so this precedes every thread started below. A thread
    // with SIGTERM unblocked could receive it and end the process by the default action, before
    // Wait() saw it.
    signals.Block();
    try {
        Store store(config.database, config.databaseConnections);
        // Must precede SchemaVersion(), which prepares statements that name the tables created
        // here.
        const int applied = store.Migrate();
        std::cerr << "pellwick-server: database schema version " << store.SchemaVersion()
                  << (applied ? " (migrated now)" : "") << "\n";
        ApiLimits limits;
        limits.addressRate = limits.tokenRate = config.ratePerSecond;
        limits.addressBurst = limits.tokenBurst = config.burst;
        limits.maxReplayBytes = config.maxReplayBytes;
        limits.boardCacheAge = std::chrono::milliseconds(config.boardCacheMillis);
        // Declared before `api`, so it is destroyed after it. With no read database configured,
        // the main store fills both roles.
        std::unique_ptr<Store> replica;
        if (!config.readDatabase.empty())
            replica = std::make_unique<Store>(config.readDatabase, config.databaseConnections);
        Api api(store, replica ? *replica : store, limits);
        httplib::Server server;
        const int threads = config.threads;
        // httplib owns the queue it is given.
        server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        server.set_keep_alive_max_count(1000);
        api.Install(server);
        const int port = BindServer(server, config.listenHost, config.port);
        if (port < 0) {
            std::cerr << "pellwick-server: cannot listen on " << config.listenHost << ":"
                      << config.port << "\n";
            return 1;
        }
        std::cout << "pellwick-server: serving http://" << config.listenHost << ":" << port
                  << std::endl;
        std::atomic<bool> stopping = false;
        std::thread stopper([&] {
            const int signal = signals.Wait();
            // Set before stop(), so that when the signal ends the serving, the main thread finds
            // it true and sends no second signal.
            stopping = true;
            std::cerr << "pellwick-server: stopping (signal " << signal << ")\n";
            server.stop();
        });
        const bool served = server.listen_after_bind();
        // Ended on its own: wake the thread that waits for a signal.
        if (!stopping) kill(getpid(), SIGTERM);
        // The thread must be joined before it goes out of scope, since destroying a joinable
        // std::thread ends the program.
        stopper.join();
        if (!served && !stopping) return 1;
    } catch (const std::exception& e) {
        std::cerr << "pellwick-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
