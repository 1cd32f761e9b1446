// Each of the twenty Arcade levels as the scene builds it, a level outside
// the table, the start panel and its don't-show-again preference, and the
// achievements reported when play starts.

#include <optional>

#include "match/game_controller.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/sdk/game_services.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "services/service_ids.hpp"

namespace arcadetest {
namespace {

// Starts the arcade scene at a chosen level and compares what it holds with expected rows. kLevels
// gives one test for each level from 1 to 20, and the later tests cover numbers outside it, the
// start panel and the reports made when play starts. Stored preferences and a substitute services
// provider go in through beforeLoad, because the scene acts on them while StartLevel runs. Tests
// that need the start panel clear skipHelp first.
struct LevelCase {
    int level;
    const char* objective;
    int stones;
    int target;
    pw::Vector3 spawn;
    // Empty when the level leaves the dead zone where the scene has it, at kSceneDeadZoneX.
    std::optional<float> deadZoneX;
    // From 0 up it is the number in the scenery object's name: 12 means LevelData12, which levels
    // 14 and 17 share.
    int scenery;  // -1: the level-1 board and pole
    bool rain;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to describe the parameter when
// a case fails, so it has to stay in the type's namespace.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

constexpr float kSceneDeadZoneX = -60.3f;

// Objectives are compared character for character, so their spelling and spacing must match the
// scene's strings. Rain is a column of its own and does not follow from the text: levels 12, 13,
// 14 and 18 rain though their objectives do not mention it.
const LevelCase kLevels[] = {
    {1, "In 1st Level , Score as Targeted Score.", 3, 25, {44, 8, 0}, {}, -1, false},
    {2, "In 2nd Level , Break Down 3 Bottles.", 3, 30, {44, 8, 0}, {}, 0, false},
    {3, "In 3rd Level , Smash Down 5 Watermellons.", 5, 50, {54, 8, 0}, {}, 1, false},
    {4, "In 4th Level , Break 3 TV Sets.", 3, 30, {54, 8, 0}, -75.3f, 2, false},
    {5, "In 5th Level , Break 5 Plates.", 5, 50, {74, 8, 0}, -30.3f, 3, false},
    {6, "In 6th Level , Break 4 Bottles.", 6, 40, {30, 6, 0}, {}, 4, false},
    {7, "In 7th Level , Break 7 Bottles.", 9, 70, {44, 6, 0}, {}, 5, false},
    {8, "In 8th Level , Score As Targeted Score.", 7, 50, {44, 6, 0}, {}, 6, false},
    {9, "In 9th Level , Smash 13 Bottles In Rain.", 13, 130, {54, 6, 0}, {}, 7, true},
    {10, "In 10 Level , Smash Down 11 Watermellons In Rain.", 11, 110, {54, 8, 0}, -70.3f, 8, true},
    {11, "In 11th Level , Break 5 TV Sets.", 6, 50, {64, 8, 0}, -70.3f, 9, false},
    {12, "In 12th Level , Break 6 Plates And Break 5 Bottles.", 11, 110, {54, 8, 0}, {}, 10, true},
    {13, "In 13th Level , Break 10 Bottles.", 11, 100, {44, 7, 0}, -65.0f, 11, true},
    {14, "In 14th Level , Score As Targeted Score.", 15, 110, {34, 12, 0}, {}, 12, true},
    {15, "In 15th Level , Smash Down 7 Watermellons In Rain.", 7, 70, {54, 7, 0}, {}, 13, true},
    {16,
     "In 16th Level , Break 8 Bottles And 5 Watermellons In Rain.",
     13,
     130,
     {54, 7, 0},
     {},
     14,
     true},
    {17, "In 17th Level , Score As Targeted Score.", 15, 120, {34, 12, 0}, {}, 12, false},
    {18, "In 18th Level , Break 7 Bottles.", 10, 80, {44, 6, 0}, {}, 15, true},
    {19,
     "In 19 Level , Smash Down 11 Watermellons In Rain.",
     13,
     130,
     {54, 8, 0},
     -70.3f,
     16,
     true},
    {20,
     "In 20th Level , Break 8 Bottles And 5 Watermellons In Rain.",
     18,
     180,
     {54, 7, 0},
     {},
     17,
     true},
};

class ArcadeLevel : public ArcadeTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ArcadeLevel, BuildsItsRowOfTheTable) {
    const LevelCase& c = GetParam();
    StartLevel(c.level);
    ControllerArcade& a = arcade();
    EXPECT_EQ(TextOf(a.LevelNameText), "Level " + std::to_string(c.level) + " Starts");
    EXPECT_EQ(TextOf(a.LevelStartText), c.objective);
    // Nothing has been thrown yet, so the stones granted, the stones left and the number on screen
    // must all agree.
    EXPECT_EQ(a.startArrowsCount, c.stones);
    EXPECT_EQ(a.currentArrowsCount, c.stones);
    EXPECT_EQ(TextOf(a.arrowsCountTxt), std::to_string(c.stones));
    EXPECT_EQ(a.LevelScore, c.target);
    EXPECT_EQ(TextOf(a.LevelScoreText), std::to_string(c.target));
    const pw::Vector3 spawn = a.spawnCollider->transform().position();
    // Exact comparison works because every spawn coordinate in the table is a whole number, which
    // a float holds without rounding. The dead zone has fractions and is compared with
    // EXPECT_FLOAT_EQ.
    EXPECT_EQ(spawn.x, c.spawn.x);
    EXPECT_EQ(spawn.y, c.spawn.y);
    EXPECT_EQ(spawn.z, c.spawn.z);
    // The sling stands inside the spawn area.
    const pw::Bounds area = a.spawnCollider->GetComponent<pw::BoxCollider>()->bounds();
    const pw::Vector3 sling = shooter().Bow->transform().position();
    // Half the size is the furthest the sling may be from the middle: an area 4 wide around x = 44
    // would allow 42 to 46. The extra 1e-4 forgives rounding at the edge.
    EXPECT_NEAR(sling.x, spawn.x, area.size.x / 2 + 1e-4f);
    EXPECT_NEAR(sling.y, spawn.y, area.size.y / 2 + 1e-4f);
    // Level 4 expects its own -75.3, while level 1 has no value and falls back to -60.3.
    EXPECT_FLOAT_EQ(a.DeadCollider->transform().position().x,
                    c.deadZoneX.value_or(kSceneDeadZoneX));
    // The sign alone picks the setup: below zero the board and pole show and there is no scenery
    // object, otherwise the reverse. Level 2 has scenery 0 and so belongs to the second kind.
    EXPECT_EQ(Active(a.Target), c.scenery < 0);
    EXPECT_EQ(Active(a.Pole), c.scenery < 0);
    if (c.scenery < 0) {
        EXPECT_FALSE(a.levelScenery());
    } else {
        // This has to be an ASSERT, since the next line dereferences the scenery.
        ASSERT_TRUE(a.levelScenery());
        EXPECT_EQ(a.levelScenery()->name(), "LevelData" + std::to_string(c.scenery));
    }
    EXPECT_EQ(Active(a.RainEffects), c.rain);
    EXPECT_EQ(world->Service<pw::RenderSettings>().sky,
              c.rain ? pw::SkyKind::Stormy : pw::SkyKind::Clear);
    EXPECT_EQ(GameManager::Instance().game_mode, 1);
    EXPECT_EQ(log.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ArcadeLevel, ::testing::ValuesIn(kLevels), [](const auto& info) {
    // GoogleTest needs these names to be unique and made of letters, digits or underscores, so the
    // level number serves and the objective text would not.
    return "Level" + std::to_string(info.param.level);
});

// A level outside the table keeps the scene's own playable setup.
TEST_F(ArcadeTest, ALevelOutsideTheTableKeepsTheScenesSetup) {
    // 0 and 21 are the nearest numbers on either side of the table, and -3 is a negative one.
    for (int level : {0, 21, -3}) {
        // Without this, the message logged for level 0 would also satisfy the check for 21 and -3.
        log.clear();
        StartLevel(level);
        // 25 points and 3 stones equal level 1's row, but the hidden board below tells this setup
        // apart from level 1, where the board shows.
        EXPECT_EQ(arcade().LevelScore, 25) << level;
        EXPECT_EQ(arcade().currentArrowsCount, 3);
        EXPECT_FALSE(arcade().levelScenery());
        EXPECT_FALSE(Active(arcade().Target));
        EXPECT_FALSE(Active(arcade().RainEffects));
        EXPECT_TRUE(match().isPlaying);
        EXPECT_FALSE(match().isTimer);
        EXPECT_TRUE(log.contains("is not one of 1..20"));
    }
}

TEST_F(ArcadeTest, TheStartPanelWaitsForPlay) {
    LevelOptions options;
    options.skipHelp = false;
    StartLevel(2, options);
    EXPECT_TRUE(Active(arcade().PanelStart));
    EXPECT_FALSE(match().isPlaying);
    EXPECT_EQ(match().gameState, GameController::State::StartUp);
    EXPECT_FALSE(Active(match().GameUI));
    // A drag on the panel throws nothing.
    Pointer(pw::InputEvent::Type::Down, {0.3f, 0.5f});
    // Holding for 40 frames makes the release the end of a long drag and not of a quick tap.
    Frames(40);
    Pointer(pw::InputEvent::Type::Up, {0.1f, 0.3f});
    EXPECT_FALSE(shooter().isArrowShooted);
    ASSERT_TRUE(Press("StartPlay"));
    EXPECT_FALSE(Active(arcade().PanelStart));
    EXPECT_TRUE(match().isPlaying);
    EXPECT_TRUE(Active(match().GameUI));
}

struct SkipCase {
    // Empty means the key was never written, which must act like a stored 0.
    std::optional<int> stored;
    bool panelShown;
    int afterToggle;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
    if (c.stored) {
        *os << "stored " << *c.stored;
    } else {
        *os << "nothing stored";
    }
}

class ArcadeSkipHelp : public ArcadeTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ArcadeSkipHelp, ThePreferenceSkipsThePanelAndTheToggleFlipsIt) {
    const SkipCase c = GetParam();
    LevelOptions options;
    options.skipHelp = false;
    // Capturing c by reference is sound because options, which holds the lambda, is declared after
    // c and goes away before it.
    options.beforeLoad = [&](pw::World& w) {
        if (c.stored) w.prefs().SetInt(PrefKeys::ArcadeSkipHelp, *c.stored);
    };
    StartLevel(1, options);
    EXPECT_EQ(Active(arcade().PanelStart), c.panelShown);
    EXPECT_EQ(match().isPlaying, !c.panelShown);
    if (c.panelShown) {
        ASSERT_TRUE(Press("ToggleNoShowAgain"));
    } else {
        // With the panel hidden there is no toggle on screen to press, so its handler is called
        // directly.
        arcade().ToggleNoShowAgain();
    }
    EXPECT_EQ(prefs().GetInt(PrefKeys::ArcadeSkipHelp), c.afterToggle);
}

// Only a stored 1 skips the panel. The 2 case shows the panel and toggles to 1, so the flip cannot
// be computed as 1 minus the value, which would give -1.
INSTANTIATE_TEST_SUITE_P(Values, ArcadeSkipHelp,
                         ::testing::Values(SkipCase{{}, true, 1}, SkipCase{0, true, 1},
                                           SkipCase{1, false, 0}, SkipCase{2, false, 1}));

// A provider that says a player is signed in and records what is reported.
class SignedIn : public pw::GameServices {
  public:
    bool IsAuthenticated() const override { return true; }
    void ReportProgress(const std::string& id, double progress,
                        std::function<void(bool)> done) override {
        reports.push_back(id);
        lastProgress = progress;
        // Answers before returning, so the caller's callback runs inside its own call and the test
        // need not wait for frames.
        done(true);
    }
    std::vector<std::string> reports;
    double lastProgress = 0;
};

struct AchievementCase {
    int level;
    const char* reported;  // null: none
};

void PrintTo(const AchievementCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class ArcadeAchievement : public ArcadeTest,
                          public ::testing::WithParamInterface<AchievementCase> {};

TEST_P(ArcadeAchievement, PlayStartingReportsTheAreaOfItsLevel) {
    const AchievementCase c = GetParam();
    // The test keeps its own shared pointer so that it can read the reports after handing the
    // provider to the world.
    auto services = std::make_shared<SignedIn>();
    LevelOptions options;
    // The provider must be in place before loading, as play begins within StartLevel and the
    // report is made then.
    options.beforeLoad = [&](pw::World& w) { w.SetService<pw::GameServices>(services); };
    StartLevel(c.level, options);
    if (!c.reported) {
        EXPECT_TRUE(services->reports.empty());
        return;
    }
    // Exactly one report is allowed, and the ASSERT also guards the index below.
    ASSERT_EQ(services->reports.size(), 1u);
    EXPECT_EQ(services->reports[0], c.reported);
    EXPECT_EQ(services->lastProgress, 100.0);
    EXPECT_TRUE(log.contains("True"));
}

// Levels 2 and 17 expect silence, so code that reported something at every start would fail here.
INSTANTIATE_TEST_SUITE_P(Levels, ArcadeAchievement,
                         ::testing::Values(AchievementCase{1, ServiceIds::achievement_1st_area},
                                           AchievementCase{2, nullptr},
                                           AchievementCase{4, ServiceIds::achievement_2nd_area},
                                           AchievementCase{7, ServiceIds::achievement_3rd_area},
                                           AchievementCase{9,
                                                           ServiceIds::achievement_stormy_weather},
                                           AchievementCase{17, nullptr}));

TEST_F(ArcadeTest, NobodySignedInMeansNoReportAndNoLine) {
    // Level 1 does report when a player is signed in, so a missing line here comes from the
    // sign-in and not from the level.
    StartLevel(1);
    EXPECT_FALSE(log.contains("achievement unlocked"));
}

}  // namespace
}  // namespace arcadetest
