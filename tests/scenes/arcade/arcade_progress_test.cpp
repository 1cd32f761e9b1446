// An Arcade level from throw to result in the real scene: winning pays the
// coins once and opens the complete panel, running out of stones offers the
// revive on a clock that counts rendered frames, and a decline or the clock
// fails the level with time stopped.

#include <fstream>

#include "match/game_controller.hpp"
#include "platform/sdk/stand_in_settings.hpp"
#include "scenery/destruction.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "support/settings_file.hpp"

namespace arcadetest {
namespace {

TEST_F(ArcadeTest, LevelOneWonWithThreeTensPaysItsScoreOnce) {
    StartLevel(1);
    prefs().SetInt(PrefKeys::TotalCash, 40);
    for (int i = 0; i < 3; ++i)
        ThrowAtRing(10);
    ASSERT_EQ(hits(), 3);
    EXPECT_EQ(arcade().score, 30);
    EXPECT_EQ(TextOf(arcade().arrowsCountTxt), "0");
    // Not short of the target: no revive offer.
    EXPECT_FALSE(Active(match().WaitToEndPanel));
    EXPECT_FALSE(match().isPlaying);

    ASSERT_TRUE(RunUntil([&] { return Active(match().Complete_Panel); }));
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 65);
    EXPECT_EQ(TextOf(arcade().LevelCashText), "25");
    EXPECT_EQ(TextOf(arcade().TotalCashText), "65");
    EXPECT_EQ(prefs().GetInt(PrefKeys::unlock_level), 1);
    EXPECT_EQ(match().gameState, GameController::State::Complete);
    // The win check goes on scheduling the payout; it never pays again.
    Frames(600);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 65);
    EXPECT_FALSE(Active(match().Fail_Panel));
    EXPECT_TRUE(log.contains("level 1 complete"));
}

struct LossCase {
    const char* name;
    bool decline;  // the player declines; otherwise the clock runs out
};

void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.name;
}

class ArcadeLoss : public ArcadeTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(ArcadeLoss, ThreeMissesOfferTheReviveThenFailTheLevel) {
    StartLevel(1);
    pw::Ref<pw::SceneObject> lastThrown;
    auto token = Arrow::OnThrow.Subscribe([&] { lastThrown = shooter().currentArrow; });
    for (int i = 0; i < 3; ++i)
        ThrowAtPole();
    Arrow::OnThrow.Unsubscribe(token);
    ASSERT_EQ(fails(), 3);
    EXPECT_EQ(TextOf(arcade().arrowsCountTxt), "0");
    ASSERT_TRUE(Active(match().WaitToEndPanel));
    ASSERT_TRUE(match().isTimer);
    // A fresh stone stands loaded under the offer, as the count went to 0:
    // not the third one thrown, and not thrown itself.
    ASSERT_TRUE(shooter().currentArrow);
    EXPECT_NE(shooter().currentArrow.get(), lastThrown.get());
    EXPECT_TRUE(shooter().currentArrow->activeInHierarchy());
    EXPECT_FALSE(shooter().currentArrow->GetComponent<Arrow>()->thrown);

    // The clock loses 0.0005 of its whole every rendered frame: 0.05 in
    // 100 frames, and it runs out in 2000.
    const float before = match().Clock_Image->fillAmount;
    Frames(100);
    EXPECT_NEAR(before - match().Clock_Image->fillAmount, 0.05f, 1e-4f);
    if (GetParam().decline) {
        ASSERT_TRUE(Press("No_Revive_Game"));
    } else {
        ASSERT_TRUE(RunUntil([&] { return !match().isTimer; }, 2100));
    }
    EXPECT_FALSE(Active(match().WaitToEndPanel));
    EXPECT_FALSE(match().isPlaying);
    EXPECT_TRUE(Active(match().Lose_Particles));
    EXPECT_FALSE(Active(match().Fail_Panel));
    ASSERT_TRUE(RunUntil([&] { return Active(match().Fail_Panel); }, 200));
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_EQ(match().gameState, GameController::State::Complete);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::unlock_level), 0);
    EXPECT_TRUE(log.contains("level 1 failed"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ArcadeLoss,
                         ::testing::Values(LossCase{"Declined", true}, LossCase{"ClockOut", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no rewarded video to show (neither service has one), the revive
// button says so and the clock runs on.
TEST_F(ArcadeTest, ReviveWithoutAVideoShowsTheNoticeAndTheClockGoesOn) {
    LevelOptions options;
    options.beforeLoad = [this](pw::World&) {
        std::ofstream(dir.file(pw::kStandInSettingsFile)) << R"({"rewarded": {"fills": false}})";
    };
    StartLevel(1, options);
    for (int i = 0; i < 3; ++i)
        ThrowAtPole();
    ASSERT_TRUE(Press("Revive_Game"));
    EXPECT_TRUE(Active(match().VideoNotAvailText));
    EXPECT_TRUE(match().isTimer);
    EXPECT_TRUE(Active(match().WaitToEndPanel));
    EXPECT_EQ(arcade().currentArrowsCount, 0);
    Frames(60);
    EXPECT_FALSE(Active(match().VideoNotAvailText));
}

// A score that reaches the target while the offer is up (an object broken
// by the last stone) wins: the offer and its clock go, and the clock can no
// longer fail the level over the complete panel.
TEST_F(ArcadeTest, AWinWhileTheReviveOfferIsUpTakesTheOfferAway) {
    StartLevel(1);
    for (int i = 0; i < 3; ++i)
        ThrowAtPole();
    ASSERT_TRUE(Active(match().WaitToEndPanel));
    for (int i = 0; i < 3; ++i)
        arcade().AddExternalScore();
    Frame();
    EXPECT_FALSE(Active(match().WaitToEndPanel));
    EXPECT_FALSE(match().isTimer);
    arcade().levelfail();  // a late decline changes nothing either
    ASSERT_TRUE(RunUntil([&] { return Active(match().Complete_Panel); }));
    Frames(2100);
    EXPECT_FALSE(Active(match().Fail_Panel));
    EXPECT_FALSE(Active(match().Lose_Particles));
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 25);
}

// Level 2 (three stones, target 30): every stone misses, and then the three
// bottles are knocked over, as pieces falling after the last throw would
// knock them. The complete panel shows the score that won, not the one the
// last throw left.
TEST_F(ArcadeTest, TheCompletePanelShowsTheScoreOfALateWin) {
    StartLevel(2);
    // Into the ground a few metres before the sling: a miss that breaks nothing.
    for (int i = 0; i < 3; ++i)
        ThrowThrough(36.0f, 0.0f, -10.0f);
    ASSERT_EQ(fails(), 3);
    ASSERT_EQ(TextOf(arcade().FinalScoreValue), "0");
    const auto bottles = world->FindAllWithTag(Arrow::kTagPickup);
    ASSERT_EQ(bottles.size(), 3u);
    for (const auto& bottle : bottles)
        bottle->GetComponent<destruction>()->Crushing();
    ASSERT_TRUE(RunUntil([&] { return Active(match().Complete_Panel); }));
    EXPECT_EQ(TextOf(arcade().scoreTxt), "30");
    EXPECT_EQ(TextOf(arcade().FinalScoreValue), "30");
}

struct UnlockCase {
    int storedUnlock;
    int level;
    int expectedUnlock;
};

void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << "level " << c.level << " won, " << c.storedUnlock << " unlocked";
}

class ArcadeUnlock : public ArcadeTest, public ::testing::WithParamInterface<UnlockCase> {};

// Broken objects alone can win any level; the unlock only ever rises.
TEST_P(ArcadeUnlock, WinningRaisesTheUnlockToTheLevelAtMost) {
    const UnlockCase c = GetParam();
    LevelOptions options;
    options.beforeLoad = [&](pw::World& w) {
        w.prefs().SetInt(PrefKeys::unlock_level, c.storedUnlock);
    };
    StartLevel(c.level, options);
    while (arcade().score < arcade().LevelScore)
        arcade().AddExternalScore();
    ASSERT_TRUE(RunUntil([&] { return Active(match().Complete_Panel); }));
    EXPECT_EQ(prefs().GetInt(PrefKeys::unlock_level), c.expectedUnlock);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), arcade().LevelScore);
}

INSTANTIATE_TEST_SUITE_P(Rule, ArcadeUnlock,
                         ::testing::Values(UnlockCase{0, 3, 3}, UnlockCase{2, 3, 3},
                                           UnlockCase{7, 3, 7}, UnlockCase{19, 20, 20}));

// A broken object's points count towards the target but never towards the best score.
TEST_F(ArcadeTest, ExternalScoreLeavesTheBestScoreAlone) {
    StartLevel(2);
    IO::data->bs_arcade = 5;
    arcade().AddExternalScore();
    EXPECT_EQ(arcade().score, 10);
    EXPECT_EQ(TextOf(arcade().scoreTxt), "10");
    EXPECT_EQ(IO::data->bs_arcade, 5);
}

}  // namespace
}  // namespace arcadetest

namespace arcadetest {
namespace {

// The whole reward is stored when the win is decided: a player who quits
// in the seconds before the result panels keeps the coins, the unlock and
// the best score, all three.
TEST_F(ArcadeTest, AQuitRightAfterTheWinKeepsTheWholeReward) {
    LevelOptions options;
    options.beforeLoad = [this](pw::World& w) {
        // The preference file of the test's data folder, as the game runs it.
        w.SetPrefs(pw::PreferenceStore::Open(dir.file("preferences.db")));
        w.prefs().SetInt(PrefKeys::ArcadeSkipHelp, 1);
        w.prefs().SetInt(PrefKeys::SlingShot, 1);
        w.prefs().SetInt(PrefKeys::TotalCash, 40);
    };
    StartLevel(1, options);
    for (int i = 0; i < 3; ++i)
        ThrowAtRing(10);
    ASSERT_GE(arcade().score, arcade().LevelScore);
    // Still inside the two seconds before the payout's burst and panels.
    EXPECT_EQ(arcade().complete, 0);
    EXPECT_FALSE(Active(match().Complete_Panel));
    const int coins = 40 + arcade().LevelScore;
    const int best = arcade().score;
    world.reset();  // the player quits

    // The next start.
    world = std::make_unique<pw::World>();
    world->SetDataFolder(dir.path().string());
    world->SetPrefs(pw::PreferenceStore::Open(dir.file("preferences.db")));
    world->CreateObject("IO")->AddComponent<IO>();
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), coins);
    EXPECT_EQ(prefs().GetInt(PrefKeys::unlock_level), 1);
    ASSERT_TRUE(IO::data);
    EXPECT_EQ(IO::data->bs_arcade, best);
    EXPECT_EQ(pwtest::SavedSettings(dir).bs_arcade, best);
}

}  // namespace
}  // namespace arcadetest
