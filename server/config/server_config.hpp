#pragma once
// What the server and the verifier are told by whoever runs them: the
// database's address, where to listen, limits. Read from the environment,
// or from a file of KEY=VALUE lines named by PELLWICK_CONFIG (the
// environment wins over the file); nothing here has a database address of
// its own.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace pw::server {

struct ServerConfig {
    std::string database;  // PELLWICK_DB, a libpq connection string (required)
    // PELLWICK_DB_READ: a read replica for board reads (empty: PELLWICK_DB).
    std::string readDatabase;
    std::string listenHost = "127.0.0.1";  // PELLWICK_LISTEN
    int port = 8740;                       // PELLWICK_PORT
    // PELLWICK_THREADS: connections served at once (a kept-alive client
    // holds one); PELLWICK_DB_CONNECTIONS: the database connections they share.
    int threads = 64;
    int databaseConnections = 16;
    // PELLWICK_RATE (requests a second) and PELLWICK_BURST, each for one
    // token and for one address.
    double ratePerSecond = 50.0;
    double burst = 100.0;
    std::size_t maxReplayBytes = 1 << 20;  // PELLWICK_MAX_REPLAY
    // PELLWICK_BOARD_CACHE_MS: how old a board's top list may be when
    // served from memory (0: always from the database).
    int boardCacheMillis = 500;
};

struct ConfigResult {
    std::optional<ServerConfig> config;
    std::string error;  // what was wrong, when there is no config
};

// Looks a name up in the environment; tests pass their own.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

EnvLookup ProcessEnvironment();
ConfigResult LoadServerConfig(const EnvLookup& env);

}  // namespace pw::server
