// The server's configuration: from the environment, from a file, and what
// is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "server/config/server_config.hpp"
#include "support/temp_dir.hpp"

namespace {

using pw::server::EnvLookup;
using pw::server::LoadServerConfig;

// Runs LoadServerConfig on made-up settings, passed through a lookup function in place of the
// process's environment. Each load yields either a config or an error text, and the tests check
// the values of the one or a telling part of the other. Settings can also come from a file, whose
// path is itself looked up as a setting.
EnvLookup Env(std::map<std::string, std::string> values) {
    // The map is captured by value because the parameter is gone once Env returns, while the
    // lookup is called later.
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto it = values.find(name);
        // An unset name differs from one set to empty text; the loader must refuse both for
        // PELLWICK_DB.
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(ServerConfig, ReadsTheEnvironment) {
    const auto loaded = LoadServerConfig(Env({{"PELLWICK_DB", "host=/run/db dbname=pellwick"},
                                              {"PELLWICK_DB_READ", "host=/run/replica"},
                                              {"PELLWICK_LISTEN", "0.0.0.0:9000"},
                                              {"PELLWICK_THREADS", "8"},
                                              {"PELLWICK_RATE", "2.5"},
                                              {"PELLWICK_MAX_REPLAY", "4096"}}));
    ASSERT_TRUE(loaded.config) << loaded.error;
    EXPECT_EQ(loaded.config->database, "host=/run/db dbname=pellwick");
    EXPECT_EQ(loaded.config->readDatabase, "host=/run/replica");
    EXPECT_EQ(loaded.config->listenHost, "0.0.0.0");
    EXPECT_EQ(loaded.config->port, 9000);
    EXPECT_EQ(loaded.config->threads, 8);
    EXPECT_DOUBLE_EQ(loaded.config->ratePerSecond, 2.5);
    EXPECT_EQ(loaded.config->maxReplayBytes, 4096u);
}

TEST(ServerConfig, DefaultsToLoopbackOnPort8740) {
    const auto loaded = LoadServerConfig(Env({{"PELLWICK_DB", "dbname=x"}}));
    ASSERT_TRUE(loaded.config) << loaded.error;
    EXPECT_EQ(loaded.config->listenHost, "127.0.0.1");
    EXPECT_EQ(loaded.config->port, 8740);
}

TEST(ServerConfig, RefusesWhatItCannotUse) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* error;  // a part of the message
    };
    // Where another setting is at fault, PELLWICK_DB is given too, so its absence cannot be the
    // cause. Port 70000 is above 65535, the highest there is, and "80a" must not pass as 80.
    const Case cases[] = {
        {{}, "PELLWICK_DB"},
        {{{"PELLWICK_DB", ""}}, "PELLWICK_DB"},
        {{{"PELLWICK_DB", "x"}, {"PELLWICK_PORT", "70000"}}, "PELLWICK_PORT"},
        {{{"PELLWICK_DB", "x"}, {"PELLWICK_PORT", "80a"}}, "PELLWICK_PORT"},
        {{{"PELLWICK_DB", "x"}, {"PELLWICK_LISTEN", "host:port"}}, "PELLWICK_LISTEN"},
        {{{"PELLWICK_DB", "x"}, {"PELLWICK_LISTEN", ":80"}}, "PELLWICK_LISTEN"},
        {{{"PELLWICK_DB", "x"}, {"PELLWICK_THREADS", "0"}}, "PELLWICK_THREADS"},
        {{{"PELLWICK_DB", "x"}, {"PELLWICK_RATE", "-1"}}, "PELLWICK_RATE"},
        {{{"PELLWICK_DB", "x"}, {"PELLWICK_CONFIG", "/nonexistent/pellwick.conf"}},
         "/nonexistent/pellwick.conf"},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadServerConfig(Env(c.env));
        EXPECT_FALSE(loaded.config) << c.error;
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
    }
}

TEST(ServerConfig, ReadsAFileThatTheEnvironmentOverrides) {
    pwtest::TempDir dir;
    const std::string path = dir.file("server.conf");
    // The unnamed stream closes at the end of the statement, so the text is in the file before it
    // is loaded. The database line splits at its first equals sign only, since the value holds
    // more of them.
    std::ofstream(path) << "# the server\nPELLWICK_DB = host=/db dbname=p\nPELLWICK_PORT=9100\n"
                           "PELLWICK_THREADS=4\n";
    const auto loaded =
        LoadServerConfig(Env({{"PELLWICK_CONFIG", path}, {"PELLWICK_THREADS", "2"}}));
    ASSERT_TRUE(loaded.config) << loaded.error;
    EXPECT_EQ(loaded.config->database, "host=/db dbname=p");
    EXPECT_EQ(loaded.config->port, 9100);
    // The file says 4 and the environment 2; the environment wins.
    EXPECT_EQ(loaded.config->threads, 2);

    std::ofstream(path) << "PELLWICK_DB=x\nnot a setting\n";
    const auto bad = LoadServerConfig(Env({{"PELLWICK_CONFIG", path}}));
    EXPECT_FALSE(bad.config);
    EXPECT_NE(bad.error.find(":2:"), std::string::npos) << bad.error;
}

}  // namespace
