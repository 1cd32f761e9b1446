// The adverts of a run as the splash makes them, over scripted local
// stand-ins: "RemoveAds", the interstitial cadence and renewal, and the
// menu's free-coins video through both services.

#include <fstream>
#include <memory>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "ads/secondary_rewarded_video.hpp"
#include "match/game_controller.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "scenes/splash/long_lived_adverts.hpp"

namespace menutest {
namespace {

class AdvertsTest : public FrontEndTest {
  protected:
    AdvertsTest() {
        AdsController::ResetCounters();
        GameController::Ads_Counter = 0;
    }
    // The adverts object of the run, made before the menu as the splash makes it.
    void OpenMenuWithAdverts(int removeAds = 0) {
        if (removeAds) prefs().SetInt(PrefKeys::RemoveAds, removeAds);
        scenes::AddLongLivedAdverts(*world);
        OpenMenu();
    }
    pw::LocalAdNetwork& network() {
        return dynamic_cast<pw::LocalAdNetwork&>(world->Service<pw::AdServices>().network());
    }
    pw::SecondAdService& second() { return world->Service<pw::SecondAdService>(); }
    AdsController& ads() { return *AdsController::Ads; }
    int cash() { return prefs().GetInt(PrefKeys::TotalCash); }
};

struct RemoveAdsCase {
    const char* name;
    int stored;
    bool advertsOn;
};

void PrintTo(const RemoveAdsCase& c, std::ostream* os) {
    *os << c.name;
}
class RemoveAds : public AdvertsTest, public ::testing::WithParamInterface<RemoveAdsCase> {};

// Only exactly 1 switches adverts off; then nothing is ever asked of the
// network and every show or hide does nothing.
TEST_P(RemoveAds, OnlyOneSwitchesEveryAdvertOff) {
    const RemoveAdsCase& c = GetParam();
    OpenMenuWithAdverts(c.stored);
    Run(1.0);
    ads().ShowInterstitial();
    Run(1.0);
    ads().LevelFailedAdsCall();
    ads().LevelFailedAdsCall();
    ads().ShowTopSmallBanner();
    Run(1.0);
    EXPECT_EQ(ads().removedAds(), !c.advertsOn);
    EXPECT_EQ(network().bannerLoads, c.advertsOn ? 1 : 0);
    EXPECT_EQ(network().interstitialShows, c.advertsOn ? 2 : 0);
    EXPECT_EQ(network().interstitialLoads, c.advertsOn ? 3 : 0);
    EXPECT_EQ(static_cast<bool>(ads().bannerViewtopsmallbanner), c.advertsOn);
    if (c.advertsOn) {
        EXPECT_TRUE(ads().bannerViewtopsmallbanner->visible());
    }
}

INSTANTIATE_TEST_SUITE_P(Adverts, RemoveAds,
                         ::testing::Values(RemoveAdsCase{"Off", 1, false},
                                           RemoveAdsCase{"TwoIsOn", 2, true},
                                           RemoveAdsCase{"Absent", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four level-failed calls attempt an interstitial on the second and the
// fourth, each followed by a new request; the complete-or-pause counter is
// separate, so one call of each shows nothing.
TEST_F(AdvertsTest, CadenceCountersAttemptEverySecondCallEach) {
    OpenMenuWithAdverts();
    Run(1.0);
    ASSERT_TRUE(ads().IsInterstitialAvailable());
    const int loads = network().interstitialLoads;
    ads().LevelFailedAdsCall();
    ads().LevelCompleteOrPauseAdsCall();
    Run(1.0);
    EXPECT_EQ(network().interstitialShows, 0);
    EXPECT_EQ(network().interstitialLoads, loads);

    std::vector<int> showsAfter;
    for (int call = 2; call <= 4; ++call) {
        ads().LevelFailedAdsCall();
        Run(1.0);
        showsAfter.push_back(network().interstitialShows);
    }
    EXPECT_EQ(showsAfter, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(network().interstitialLoads, loads + 2);
}

// Right after launch nothing has loaded: the not-ready line and a second request.
TEST_F(AdvertsTest, AShowAtLaunchSaysNotReadyAndAsksAgain) {
    OpenMenuWithAdverts();
    ads().ShowInterstitial();
    EXPECT_EQ(log.count(AdsController::kNotReady), 1);
    EXPECT_EQ(network().interstitialLoads, 2);
    EXPECT_EQ(network().interstitialShows, 0);
}

// A failed level asks twice in one go; the second must not put a second
// advert behind the first, and the advert on screen keeps its events even
// though a new interstitial was asked for under it.
TEST_F(AdvertsTest, ASecondShowWhileOneIsOnScreenIsIgnored) {
    OpenMenuWithAdverts();
    network().interstitial.loadSeconds = 0.0;
    Run(1.0);
    ads().ShowInterstitial();
    ads().ShowInterstitial();
    EXPECT_EQ(network().interstitialShows, 1);
    EXPECT_TRUE(ads().interstitialOnScreen());
    Run(0.2);
    EXPECT_EQ(log.count("HandleInterstitialOpened event received"), 1);
    EXPECT_EQ(log.count("HandleInterstitialClosed event received"), 1);
    EXPECT_FALSE(ads().interstitialOnScreen());
    // The one asked for meanwhile is there for the next attempt.
    EXPECT_TRUE(ads().IsInterstitialAvailable());
}

TEST_F(AdvertsTest, AFailedLoadIsLoggedWithTheNetworksMessage) {
    scenes::AddLongLivedAdverts(*world);
    network().interstitial.fills = false;
    network().interstitial.failMessage = "No fill here";
    network().rewarded.fills = false;
    OpenMenu();
    Run(1.0);
    EXPECT_EQ(log.count("HandleInterstitialFailedToLoad event received with message: No fill here"),
              1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::RVFail), 1);
}

// A watched menu video pays 100 once, even when the network raises its
// rewarded event twice and reports another amount.
TEST_F(AdvertsTest, MenuVideoWatchedPaysOneHundredOnce) {
    scenes::AddLongLivedAdverts(*world);
    network().rewarded.rewardEvents = 2;
    network().rewarded.rewardAmount = 7.5;
    OpenMenu();
    Run(1.0);
    ASSERT_TRUE(Press("Button_Free_Coins"));
    EXPECT_TRUE(RewardVideo::VideoOnScreen());
    Run(4.0);
    EXPECT_EQ(cash(), 0) << "no reward before the video's end";
    Run(2.0);
    EXPECT_EQ(cash(), 100);
    EXPECT_TRUE(Shown(menu().RewardSuccessPanel));
    EXPECT_FALSE(RewardVideo::VideoOnScreen());
    EXPECT_EQ(log.count("HandleRewardBasedVideoRewarded event received for 7.5 coins"), 2);
    // The next video is asked for after the close, and arrives.
    Run(1.0);
    EXPECT_EQ(network().rewardedLoads, 2);
}

// A rewarded event with no showing open (a stray or late one), whatever
// amount it carries, grants nothing.
TEST_F(AdvertsTest, ARewardWithoutAnOpenShowingGrantsNothing) {
    OpenMenuWithAdverts();
    Run(1.0);
    for (double amount : {100.0, -5.0, 1e300})
        RewardVideo::data->HandleRewardBasedVideoRewarded(amount, "coins");
    SecondaryRewardedVideo::data->HandleShowResult(pw::SecondAdService::Outcome::Finished);
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(Shown(menu().RewardSuccessPanel));
}

struct FallbackCase {
    const char* name;
    bool secondReady;
    pw::SecondAdService::Outcome outcome;
    int coins;
    bool successPanel;
    bool failPanel;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}
class SecondService : public AdvertsTest, public ::testing::WithParamInterface<FallbackCase> {};

// With no primary video the second service's showing decides.
TEST_P(SecondService, DecidesTheMenuRewardWhenThePrimaryHasNoVideo) {
    const FallbackCase& c = GetParam();
    scenes::AddLongLivedAdverts(*world);
    network().rewarded.fills = false;
    second().SetReady(c.secondReady);
    second().SetNextOutcome(c.outcome);
    OpenMenu();
    Run(1.0);
    ASSERT_TRUE(Press("Button_Free_Coins"));
    Run(6.0);
    EXPECT_EQ(cash(), c.coins);
    EXPECT_EQ(Shown(menu().RewardSuccessPanel), c.successPanel);
    EXPECT_EQ(Shown(menu().RewardFailPanel), c.failPanel);
    EXPECT_FALSE(GameManager::Instance().isRevive);
}

using Outcome = pw::SecondAdService::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Adverts, SecondService,
    ::testing::Values(FallbackCase{"Finished", true, Outcome::Finished, 100, true, false},
                      FallbackCase{"Skipped", true, Outcome::Skipped, 0, false, false},
                      FallbackCase{"FailedToShow", true, Outcome::Failed, 0, false, true},
                      FallbackCase{"NeitherReady", false, Outcome::Finished, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A revive that ended without a reward cannot turn the next menu video
// into a revive: the menu clears the flag, and the purpose is the menu's.
TEST_F(AdvertsTest, AStaleReviveFlagDoesNotEatTheMenusCoins) {
    GameManager::Instance().isRevive = true;
    OpenMenuWithAdverts();
    Run(1.0);
    ASSERT_TRUE(Press("Button_Free_Coins"));
    Run(6.0);
    EXPECT_EQ(cash(), 100);
}

// The splash's adverts object survives loads; a second one removes itself.
TEST_F(AdvertsTest, OneAdvertsObjectPerRun) {
    OpenMenuWithAdverts();
    AdsController* first = AdsController::Ads.get();
    RewardVideo* video = RewardVideo::data.get();
    scenes::AddLongLivedAdverts(*world);
    world->LoadScene("0_Menu");
    Frames(3);
    EXPECT_EQ(AdsController::Ads.get(), first);
    EXPECT_EQ(RewardVideo::data.get(), video);
    int adverts = 0;
    for (const auto& object : world->objects())
        adverts += object->name() == "Adverts" && !object->pendingRemoval();
    EXPECT_EQ(adverts, 1);
}

struct SettingsCase {
    const char* name;
    const char* file;
    bool applied;  // the rewarded video fails to load, as the file says
    int warnings;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}
class StandInSettings : public AdvertsTest, public ::testing::WithParamInterface<SettingsCase> {};

// The stand-ins' script from the data folder; a damaged file is named once
// and changes nothing that came after its fault.
TEST_P(StandInSettings, ScriptTheStandInsFromTheDataFolder) {
    const SettingsCase& c = GetParam();
    {
        std::ofstream out(dir.file("standins.json"), std::ios::binary);
        out << c.file;
    }
    OpenMenuWithAdverts();
    Run(1.0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::RVFail), c.applied ? 1 : 0);
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.level == pw::LogLevel::Warning &&
                    line.text.find("standins.json") != std::string::npos;
    EXPECT_EQ(warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Adverts, StandInSettings,
    ::testing::Values(
        SettingsCase{"Applied", R"({"rewarded": {"fills": false, "loadSeconds": 0.1}})", true, 0},
        SettingsCase{"Garbage", "\x01{{not json", false, 1},
        SettingsCase{"WrongType", R"({"rewarded": {"fills": "no"}})", false, 1},
        SettingsCase{"UnknownOutcome", R"({"second": {"outcome": "maybe"}})", false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
