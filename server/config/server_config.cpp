/*
 * Builds a ServerConfig from defaults, an optional file and the environment. LoadServerConfig
 * first reads the file into a map, then looks each setting up through one lambda that asks the
 * environment before the map. A setting found in neither keeps its default, except the database,
 * which is required. The first bad line or value ends the load with an error and no config, so a
 * half-filled one never gets out.
 */
#include "server/config/server_config.hpp"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>

namespace pw::server {

EnvLookup ProcessEnvironment() {
    // A variable set to nothing comes back as an empty string, not as absent, so it still hides
    // the file's value.
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

namespace {

// Strips '\r' as well, so files with Windows line ends read the same.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// KEY=VALUE lines; '#' starts a comment line.
bool ReadConfigFile(const std::string& path, std::map<std::string, std::string>* out,
                    std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read the config file " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in an error matches the file's own
        // lines.
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // Splits at the first '=', so a value may hold more of them: "PELLWICK_DB=host=db user=a"
        // gives the value "host=db user=a". A key given twice keeps its last value.
        const auto eq = trimmed.find('=');
        if (eq == std::string::npos) {
            *error = path + ":" + std::to_string(number) + ": expected KEY=VALUE";
            return false;
        }
        (*out)[Trim(trimmed.substr(0, eq))] = Trim(trimmed.substr(eq + 1));
    }
    return true;
}

// True only when the whole text is a number: "80x" stops at 'x' and fails, as do an empty text and
// a leading space. *out may have changed even then, so callers must give up on false.
template <typename T>
bool ParseNumber(const std::string& text, T* out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

ConfigResult LoadServerConfig(const EnvLookup& env) {
    std::map<std::string, std::string> file;
    // Asked of the environment directly, since the file cannot name itself. An empty path means no
    // file, but a named file that cannot be read is an error.
    if (const auto path = env("PELLWICK_CONFIG"); path && !path->empty()) {
        std::string error;
        if (!ReadConfigFile(*path, &file, &error)) return {std::nullopt, error};
    }
    const auto get = [&](const std::string& name) -> std::optional<std::string> {
        if (auto value = env(name)) return value;
        if (const auto it = file.find(name); it != file.end()) return it->second;
        return std::nullopt;
    };

    ServerConfig config;
    const auto database = get("PELLWICK_DB");
    if (!database || database->empty())
        return {std::nullopt, "PELLWICK_DB is not set (the database's connection string)"};
    config.database = *database;
    if (const auto replica = get("PELLWICK_DB_READ")) config.readDatabase = *replica;
    if (const auto listen = get("PELLWICK_LISTEN")) {
        // HOST or HOST:PORT.
        const auto colon = listen->rfind(':');
        if (colon != std::string::npos && listen->find(':') == colon) {
            config.listenHost = listen->substr(0, colon);
            int port = 0;
            if (!ParseNumber(listen->substr(colon + 1), &port) || port < 0 || port > 65535)
                return {std::nullopt, "PELLWICK_LISTEN has no valid port: " + *listen};
            config.port = port;
        } else {
            config.listenHost = *listen;
        }
        // Catches ":9000", whose host part is empty.
        if (config.listenHost.empty()) return {std::nullopt, "PELLWICK_LISTEN has no host"};
    }
    // Read after PELLWICK_LISTEN, so this port wins when both give one.
    if (const auto port = get("PELLWICK_PORT")) {
        if (!ParseNumber(*port, &config.port) || config.port < 0 || config.port > 65535)
            return {std::nullopt, "PELLWICK_PORT is not a port number: " + *port};
    }
    if (const auto threads = get("PELLWICK_THREADS")) {
        if (!ParseNumber(*threads, &config.threads) || config.threads < 1 || config.threads > 1024)
            return {std::nullopt, "PELLWICK_THREADS must be 1 to 1024: " + *threads};
    }
    if (const auto connections = get("PELLWICK_DB_CONNECTIONS")) {
        if (!ParseNumber(*connections, &config.databaseConnections) ||
            config.databaseConnections < 1 || config.databaseConnections > 1024)
            return {std::nullopt, "PELLWICK_DB_CONNECTIONS must be 1 to 1024: " + *connections};
    }
    if (const auto rate = get("PELLWICK_RATE")) {
        // Written as !(x > 0) rather than x <= 0 so that "nan", which from_chars accepts, is
        // refused too.
        if (!ParseNumber(*rate, &config.ratePerSecond) || !(config.ratePerSecond > 0))
            return {std::nullopt, "PELLWICK_RATE must be a positive number: " + *rate};
    }
    if (const auto burst = get("PELLWICK_BURST")) {
        if (!ParseNumber(*burst, &config.burst) || !(config.burst >= 1))
            return {std::nullopt, "PELLWICK_BURST must be at least 1: " + *burst};
    }
    if (const auto cap = get("PELLWICK_MAX_REPLAY")) {
        // The target is unsigned, for which from_chars takes no minus sign, so "-1" fails instead
        // of wrapping to a huge cap.
        if (!ParseNumber(*cap, &config.maxReplayBytes) || config.maxReplayBytes < 1)
            return {std::nullopt, "PELLWICK_MAX_REPLAY must be a byte count: " + *cap};
    }
    if (const auto age = get("PELLWICK_BOARD_CACHE_MS")) {
        if (!ParseNumber(*age, &config.boardCacheMillis) || config.boardCacheMillis < 0)
            return {std::nullopt,
                    "PELLWICK_BOARD_CACHE_MS must be a count of milliseconds: " + *age};
    }
    return {config, ""};
}

}  // namespace pw::server
