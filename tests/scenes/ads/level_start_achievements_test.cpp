// The level-start achievements of "1_Arcade" over the local game-services
// provider: what play starting in a level reports reaches the provider, and
// its file, only while the player is signed in, and again on every replay.

#include <memory>
#include <string>

#include "match/game_controller.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "services/service_ids.hpp"

namespace arcadetest {
namespace {

class LevelStartAchievementsTest : public ArcadeTest {
  protected:
    // Starts `level` over a provider of its own on the test's data folder,
    // signed in (as the menu's sign-in leaves it) or not.
    void StartOverProvider(int level, bool signedIn) {
        LevelOptions options;
        options.beforeLoad = [this, signedIn](pw::World& w) {
            provider = std::make_shared<pw::LocalGameServices>(w);
            w.SetService<pw::GameServices>(provider);
            provider->Activate();
            if (signedIn) SignIn(w);
        };
        StartLevel(level, options);
    }
    void SignIn(pw::World& w) {
        provider->signInSeconds = 0.0;
        provider->Authenticate(nullptr, {});
        for (int i = 0; i < 2; ++i)
            w.Frame(kFrame);
        ASSERT_TRUE(provider->IsAuthenticated());
    }
    // What the provider's file holds, as the next run's provider reads it.
    std::map<std::string, double> AchievementsOnFile() {
        pw::World next;
        next.SetDataFolder(dir.path().string());
        return pw::LocalGameServices(next).achievements();
    }
    // Report requests the provider logged for `id`.
    int Requests(const std::string& id) const {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.text == "game services stand-in: progress 100.000000 on " + id;
        return n;
    }

    std::shared_ptr<pw::LocalGameServices> provider;
};

struct LevelStartCase {
    const char* name;
    int level;
    bool signedIn;
    const char* reported;  // null: nothing
};

void PrintTo(const LevelStartCase& c, std::ostream* os) {
    *os << c.name;
}
class LevelStart : public LevelStartAchievementsTest,
                   public ::testing::WithParamInterface<LevelStartCase> {};

TEST_P(LevelStart, ReportsTheLevelsAchievementOnlyWhileSignedIn) {
    const LevelStartCase& c = GetParam();
    StartOverProvider(c.level, c.signedIn);
    Frames(2);
    ASSERT_TRUE(match().isPlaying);
    const std::map<std::string, double> expected =
        c.reported ? std::map<std::string, double>{{c.reported, 100.0}}
                   : std::map<std::string, double>{};
    EXPECT_EQ(provider->achievements(), expected);
    EXPECT_EQ(AchievementsOnFile(), expected);
    if (c.reported) {
        EXPECT_EQ(Requests(c.reported), 1);
        EXPECT_TRUE(log.contains("achievement unlocked: True"));
    } else {
        EXPECT_FALSE(log.contains("game services stand-in: progress"));
        EXPECT_FALSE(log.contains("achievement unlocked"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Achievements, LevelStart,
    ::testing::Values(LevelStartCase{"FirstArea", 1, true, ServiceIds::achievement_1st_area},
                      LevelStartCase{"SecondArea", 4, true, ServiceIds::achievement_2nd_area},
                      LevelStartCase{"ThirdArea", 7, true, ServiceIds::achievement_3rd_area},
                      LevelStartCase{"StormyWeather", 9, true,
                                     ServiceIds::achievement_stormy_weather},
                      LevelStartCase{"LevelWithoutOne", 2, true, nullptr},
                      LevelStartCase{"FirstAreaSignedOut", 1, false, nullptr},
                      LevelStartCase{"SecondAreaSignedOut", 4, false, nullptr},
                      LevelStartCase{"ThirdAreaSignedOut", 7, false, nullptr},
                      LevelStartCase{"StormyWeatherSignedOut", 9, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Missed while signed out, the achievement comes with the next start of
// the level once signed in, and is reported again on every replay without
// changing what the provider holds.
TEST_F(LevelStartAchievementsTest, AMissedAchievementComesWithTheNextStartSignedIn) {
    const std::string id = ServiceIds::achievement_stormy_weather;
    StartOverProvider(9, false);
    EXPECT_TRUE(provider->achievements().empty());
    SignIn(*world);
    for (int replay = 1; replay <= 2; ++replay) {
        world->LoadScene("1_Arcade");
        Frames(3);
        ASSERT_TRUE(match().isPlaying);
        EXPECT_EQ(Requests(id), replay);
    }
    const std::map<std::string, double> expected{{id, 100.0}};
    EXPECT_EQ(provider->achievements(), expected);
    EXPECT_EQ(AchievementsOnFile(), expected);
}

}  // namespace
}  // namespace arcadetest
