// The store against a real database: migrations, and boards that keep
// each player's best however the writes race.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "server/auth/token.hpp"
#include "server/store/migrations.hpp"
#include "server/store/store.hpp"
#include "server/support/test_database.hpp"

namespace {

using pw::server::Store;
using pw::server::StoreError;

// Drives Store directly on the database each test is given. Tables exist only after Migrate(), so
// it comes before the first player or score; scores then belong to a player from CreatePlayer and
// are read back with RankOf and Top. Threads play the part of servers that start, or requests that
// write, at the same moment.
class StoreTest : public pwtest::DatabaseTest {};

TEST_F(StoreTest, MigrationsApplyOnceAndKeepTheData) {
    if (IsSkipped()) return;
    Store store(address(), 2);
    const int count = static_cast<int>(pw::server::Migrations().size());
    // Migrate() returns how many steps it applied: all of them on a fresh database, 0 once it is
    // current.
    EXPECT_EQ(store.Migrate(), count);
    const int version = store.SchemaVersion();
    EXPECT_EQ(version, pw::server::Migrations().back().version);

    const auto token = pw::server::NewToken();
    const auto player = store.CreatePlayer("Ann", token.hash);
    store.ReportScore(player, "pellwick_leaderboard_top_player", 40);

    // Again, from this server and from another that starts beside it.
    EXPECT_EQ(store.Migrate(), 0);
    Store other(address(), 1);
    EXPECT_EQ(other.Migrate(), 0);
    EXPECT_EQ(store.SchemaVersion(), version);
    EXPECT_EQ(store.PlayerForToken(token.hash), player);
    EXPECT_EQ(store.RankOf(player, "pellwick_leaderboard_top_player")->score, 40);
}

TEST_F(StoreTest, ServersStartingTogetherMigrateOnce) {
    if (IsSkipped()) return;
    // Sized before the threads start, so each can write its own element without a lock.
    std::vector<int> applied(4, -1);
    std::vector<std::thread> starts;
    for (std::size_t i = 0; i < applied.size(); ++i)
        starts.emplace_back([&, i] {
            Store store(address(), 1);
            applied[i] = store.Migrate();
        });
    for (auto& start : starts)
        start.join();
    int total = 0;
    for (const int n : applied)
        total += n;
    // Which thread did the work is left open; the sum shows that no step was applied twice or left
    // out.
    EXPECT_EQ(total, static_cast<int>(pw::server::Migrations().size()));
}

TEST_F(StoreTest, RefusesASchemaNewerThanItKnows) {
    if (IsSkipped()) return;
    Store store(address(), 1);
    store.Migrate();
    // Makes the database look as if a newer server had already upgraded it.
    Execute("INSERT INTO schema_version (version) VALUES (9999)");
    EXPECT_THROW(store.Migrate(), StoreError);
}

TEST_F(StoreTest, AnUnreachableDatabaseIsAStoreError) {
    if (IsSkipped()) return;
    // The constructor itself must throw, not the first query.
    EXPECT_THROW(Store(address() + "_missing", 1), StoreError);
}

TEST_F(StoreTest, RacingWritesKeepTheHighest) {
    if (IsSkipped()) return;
    Store store(address(), 8);
    store.Migrate();
    const auto player = store.CreatePlayer("Ann", pw::server::NewToken().hash);
    const std::string board = "pellwick_leaderboard_top_player";
    // Eight writers, each sending a run of scores; the highest, 7049, is in
    // the middle of one writer's run.
    std::vector<std::thread> writers;
    // Writer w sends w * 1000 to w * 1000 + 49. w is captured by value because the loop goes on
    // changing it.
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 50; ++i)
                store.ReportScore(player, board, w * 1000 + i);
            if (w == 7) store.ReportScore(player, board, 7049);
        });
    for (auto& writer : writers)
        writer.join();
    // If the store read the old best and wrote in a separate step, a late lower score could
    // replace a higher one.
    EXPECT_EQ(store.RankOf(player, board)->score, 7049);
    EXPECT_EQ(store.Top(board, 10).size(), 1u);
}

}  // namespace
