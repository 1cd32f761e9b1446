// The Arcade revive through the rewarded videos of the run, over scripted
// local stand-ins: a watched video closes the offer, stops its clock and
// adds two stones without paying coins; the clock stands still while the
// video plays; a revive that ends without a reward lets the offer run on.

#include <functional>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "match/game_controller.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "scenes/splash/long_lived_adverts.hpp"

namespace arcadetest {
namespace {

class ReviveTest : public ArcadeTest {
  protected:
    ReviveTest() {
        AdsController::ResetCounters();
        GameController::Ads_Counter = 0;
    }
    // Level 1 with one stone, thrown at the pole: the revive offer is up.
    void LoseTheOnlyStone(
        std::function<void(pw::LocalAdNetwork&, pw::SecondAdService&)> script = {}) {
        LevelOptions options;
        options.stones = 1;
        options.beforeLoad = [script](pw::World& w) {
            scenes::AddLongLivedAdverts(w);
            auto& network =
                dynamic_cast<pw::LocalAdNetwork&>(w.Service<pw::AdServices>().network());
            if (script) script(network, w.Service<pw::SecondAdService>());
        };
        StartLevel(1, options);
        ThrowAtPole();
        ASSERT_TRUE(Active(match().WaitToEndPanel));
        ASSERT_TRUE(match().isTimer);
    }
    float clock() { return match().Clock_Image->fillAmount; }
    int cash() { return prefs().GetInt(PrefKeys::TotalCash); }
    bool failPanel() { return Active(match().Fail_Panel); }
};

TEST_F(ReviveTest, AWatchedVideoClosesTheOfferAndAddsTwoStonesWithoutCoins) {
    LoseTheOnlyStone();
    ASSERT_TRUE(Press("Revive_Game"));
    ASSERT_TRUE(RewardVideo::VideoOnScreen());
    ASSERT_TRUE(RunUntil([&] { return !RewardVideo::VideoOnScreen(); }, 400));
    Frames(2);
    EXPECT_FALSE(Active(match().WaitToEndPanel));
    EXPECT_FALSE(match().isTimer);
    EXPECT_EQ(arcade().currentArrowsCount, 2);
    EXPECT_EQ(TextOf(arcade().arrowsCountTxt), "2");
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(GameManager::Instance().isRevive);
    // The offer stays closed: the stopped clock cannot fail the level later.
    Frames(300);
    EXPECT_FALSE(failPanel());
}

// The last stone's flight left one loaded under the offer: after the
// revive it is the first of the two, and both can be thrown.
TEST_F(ReviveTest, TheStoneLoadedUnderTheOfferIsTheFirstOfTheTwo) {
    LoseTheOnlyStone();
    EXPECT_FALSE(shooter().isArrowShooted);
    ASSERT_TRUE(Press("Revive_Game"));
    ASSERT_TRUE(RunUntil([&] { return !RewardVideo::VideoOnScreen(); }, 400));
    Frames(2);
    ASSERT_EQ(arcade().currentArrowsCount, 2);
    ThrowAtRing(10);
    ThrowAtRing(10);
    EXPECT_EQ(hits(), 2);
    EXPECT_EQ(arcade().currentArrowsCount, 0);
    // 20 of 25: short, so the offer is up again.
    EXPECT_TRUE(Active(match().WaitToEndPanel));
}

// The clock would run out a few frames into the video: it stands still
// while the video shows, so the level cannot fail under the video and
// then be revived as well.
TEST_F(ReviveTest, TheClockStandsStillWhileTheVideoShows) {
    LoseTheOnlyStone();
    match().Clock_Image->fillAmount = 10 * GameController::kClockDrainPerFrame;
    ASSERT_TRUE(Press("Revive_Game"));
    const float atStart = clock();
    Frames(100);
    ASSERT_TRUE(RewardVideo::VideoOnScreen());
    EXPECT_FLOAT_EQ(clock(), atStart);
    ASSERT_TRUE(RunUntil([&] { return !RewardVideo::VideoOnScreen(); }, 400));
    Frames(200);
    EXPECT_FALSE(failPanel());
    EXPECT_EQ(arcade().currentArrowsCount, 2);
}

struct NoRewardCase {
    const char* name;
    std::function<void(pw::LocalAdNetwork&, pw::SecondAdService&)> script;
    bool notice;  // the video-not-available notice shows
};

void PrintTo(const NoRewardCase& c, std::ostream* os) {
    *os << c.name;
}
class ReviveWithoutReward : public ReviveTest,
                            public ::testing::WithParamInterface<NoRewardCase> {};

// Whatever way the revive ends without a reward, no stone is added, the
// offer and its clock run on, and the revive is no longer pending (so a
// later menu video pays coins).
TEST_P(ReviveWithoutReward, LeavesTheOfferRunningAndTheReviveCleared) {
    const NoRewardCase& c = GetParam();
    LoseTheOnlyStone(c.script);
    ASSERT_TRUE(Press("Revive_Game"));
    bool noticeSeen = false;
    for (int i = 0; i < 400; ++i) {
        noticeSeen = noticeSeen || Active(match().VideoNotAvailText);
        Frame();
    }
    EXPECT_EQ(noticeSeen, c.notice);
    EXPECT_FALSE(GameManager::Instance().isRevive);
    EXPECT_EQ(arcade().currentArrowsCount, 0);
    EXPECT_TRUE(Active(match().WaitToEndPanel));
    EXPECT_TRUE(match().isTimer);
    EXPECT_LT(clock(), 1.0f);
    EXPECT_EQ(cash(), 0);
}

void NoPrimary(pw::LocalAdNetwork& network) {
    network.rewarded.fills = false;
}
INSTANTIATE_TEST_SUITE_P(
    Adverts, ReviveWithoutReward,
    ::testing::Values(NoRewardCase{"ClosedEarly",
                                   [](pw::LocalAdNetwork& n, pw::SecondAdService&) {
                                       n.rewarded.watchToEnd = false;
                                   },
                                   false},
                      NoRewardCase{
                          "NothingReady",
                          [](pw::LocalAdNetwork& n, pw::SecondAdService&) { NoPrimary(n); }, true},
                      NoRewardCase{"SecondSkipped",
                                   [](pw::LocalAdNetwork& n, pw::SecondAdService& s) {
                                       NoPrimary(n);
                                       s.SetReady(true);
                                       s.SetNextOutcome(pw::SecondAdService::Outcome::Skipped);
                                   },
                                   false},
                      NoRewardCase{"SecondFailed",
                                   [](pw::LocalAdNetwork& n, pw::SecondAdService& s) {
                                       NoPrimary(n);
                                       s.SetReady(true);
                                       s.SetNextOutcome(pw::SecondAdService::Outcome::Failed);
                                   },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The second service's finished showing revives the same way.
TEST_F(ReviveTest, TheSecondServicesFinishedShowingRevivesToo) {
    LoseTheOnlyStone([](pw::LocalAdNetwork& n, pw::SecondAdService& s) {
        NoPrimary(n);
        s.SetReady(true);
    });
    ASSERT_TRUE(Press("Revive_Game"));
    ASSERT_TRUE(RunUntil([&] { return !RewardVideo::VideoOnScreen(); }, 400));
    Frames(2);
    EXPECT_EQ(arcade().currentArrowsCount, 2);
    EXPECT_FALSE(Active(match().WaitToEndPanel));
    EXPECT_EQ(cash(), 0);
}

}  // namespace
}  // namespace arcadetest
