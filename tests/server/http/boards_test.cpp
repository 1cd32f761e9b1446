// Which boards the server keeps, and which of them need a replay.

#include <gtest/gtest.h>

#include "server/http/boards.hpp"

namespace {

using pw::server::BoardKind;
using pw::server::IsKnownAchievement;
using pw::server::KindOfBoard;

// Checks two lookups by name, called directly without a server or database: KindOfBoard sorts a
// board id into Reported, Proven or Unknown, and IsKnownAchievement says whether an achievement id
// exists.
TEST(Boards, KindOfEachName) {
    struct Case {
        const char* id;
        BoardKind kind;
    };
    // Levels run from 1 to 20 in plain decimal. 0 and 21 lie just outside, and 01 and 1x are
    // refused although a lenient number parser would read 1 from both.
    const Case cases[] = {
        {"pellwick_leaderboard_top_player", BoardKind::Reported},
        {"pellwick_arcade_level_1", BoardKind::Proven},
        {"pellwick_arcade_level_9", BoardKind::Proven},
        {"pellwick_arcade_level_20", BoardKind::Proven},
        {"pellwick_time_attack", BoardKind::Proven},
        {"pellwick_distance", BoardKind::Proven},
        {"pellwick_arcade_level_0", BoardKind::Unknown},
        {"pellwick_arcade_level_21", BoardKind::Unknown},
        {"pellwick_arcade_level_01", BoardKind::Unknown},
        {"pellwick_arcade_level_", BoardKind::Unknown},
        {"pellwick_arcade_level_1x", BoardKind::Unknown},
        {"pellwick_arcade_level_-1", BoardKind::Unknown},
        {"pellwick_achievement_arcade_mode", BoardKind::Unknown},
        {"", BoardKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOfBoard(c.id), c.kind) << c.id;
}

TEST(Boards, AchievementsAreTheGamesSeven) {
    EXPECT_TRUE(IsKnownAchievement("pellwick_achievement_arcade_mode"));
    EXPECT_TRUE(IsKnownAchievement("pellwick_achievement_stormy_weather"));
    // A valid board id is still no achievement, so the two sets of names do not mix.
    EXPECT_FALSE(IsKnownAchievement("pellwick_leaderboard_top_player"));
    EXPECT_FALSE(IsKnownAchievement("pellwick_achievement_4th_area"));
}

}  // namespace
