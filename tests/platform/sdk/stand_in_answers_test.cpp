// The stand-ins' on-screen state and the player's answers to it: each
// showing or dialog is answered exactly once, whichever comes first of the
// player's answer, a second answer and the script's own end.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/sdk/ad_request.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/log_capture.hpp"

namespace {

constexpr double kFrame = 0.02;

class StandInAnswers : public ::testing::Test {
  protected:
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            world.Frame(kFrame);
    }
    pwtest::LogCapture log;
    pw::World world;
    std::shared_ptr<int> target = std::make_shared<int>(0);
};

// Closing the video early drops the reward still to come (even one the
// script raises twice) and raises closed once, however often it is closed.
TEST_F(StandInAnswers, ARewardedVideoClosedEarlyRaisesOnlyItsClosedEventOnce) {
    pw::LocalAdNetwork network(world);
    network.rewarded.loadSeconds = 0.0;
    network.rewarded.rewardEvents = 2;
    int rewarded = 0, closed = 0;
    pw::RewardedEvents events;
    events.rewarded = [&](double, const std::string&) { ++rewarded; };
    events.closed = [&] { ++closed; };
    network.rewardedVideo().Bind(events, target);
    network.rewardedVideo().Load({}, "unit");
    Run(0.1);
    network.rewardedVideo().Show();
    Run(2.0);
    EXPECT_TRUE(network.onScreen().rewarded);
    EXPECT_NEAR(network.onScreen().rewardedSecondsLeft, 3.0, 0.05);
    network.CloseRewarded();
    network.CloseRewarded();
    EXPECT_FALSE(network.onScreen().rewarded) << "off the screen at once";
    Run(6.0);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
}

// A house card waits for the player when asked to; two closes in one
// frame (a click and Escape) raise closed once.
TEST_F(StandInAnswers, AHouseCardClosesOnceWhenThePlayerClosesIt) {
    pw::LocalAdNetwork network(world);
    network.playerClosesCards = true;
    network.interstitial.loadSeconds = 0.0;
    int closed = 0;
    pw::AdEvents events;
    events.closed = [&] { ++closed; };
    auto card = network.CreateInterstitial("unit", events);
    card->Load({});
    Run(0.1);
    card->Show();
    Run(3.0);
    EXPECT_TRUE(network.onScreen().interstitial);
    EXPECT_EQ(closed, 0);
    network.CloseInterstitial();
    network.CloseInterstitial();
    Run(0.1);
    EXPECT_FALSE(network.onScreen().interstitial);
    EXPECT_EQ(closed, 1);
}

TEST_F(StandInAnswers, TheSecondServiceClosedEarlyIsSkippedOnce) {
    pw::SecondAdService second(world);
    second.SetReady(true);
    std::vector<pw::SecondAdService::Outcome> heard;
    second.Show([&](pw::SecondAdService::Outcome o) { heard.push_back(o); }, target);
    Run(1.0);
    EXPECT_NEAR(second.secondsLeft(), 4.0, 0.05);
    second.Close();
    second.Close();
    Run(6.0);
    EXPECT_EQ(heard,
              (std::vector<pw::SecondAdService::Outcome>{pw::SecondAdService::Outcome::Skipped}));
    EXPECT_FALSE(second.showing());
}

struct DialogCase {
    const char* name;
    bool playerAnswers;
    bool accept;  // the player's answer (or the script's)
    bool signedIn;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}
class SignInDialogAnswer : public StandInAnswers,
                           public ::testing::WithParamInterface<DialogCase> {};

// One dialog, one answer: a second sign-in while it is open is refused at
// once without replacing it, and a scripted answer after the player's is
// dropped.
TEST_P(SignInDialogAnswer, IsHeardOnce) {
    const DialogCase& c = GetParam();
    world.prefs().SetString("PlayerName", "Di");
    pw::LocalGameServices games(world);
    games.Activate();
    games.playerAnswers = c.playerAnswers;
    games.acceptSignIn = c.accept;
    std::vector<bool> first, second;
    games.Authenticate([&](bool ok) { first.push_back(ok); }, target);
    games.Authenticate([&](bool ok) { second.push_back(ok); }, target);
    Run(0.1);
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(games.signInDialogOpen());
    if (c.playerAnswers) {
        c.accept ? games.AcceptSignIn() : games.RefuseSignIn();
        games.AcceptSignIn();  // a late second click
    }
    Run(1.0);
    EXPECT_FALSE(games.signInDialogOpen());
    EXPECT_EQ(first, std::vector<bool>{c.signedIn});
    EXPECT_EQ(games.IsAuthenticated(), c.signedIn);
    EXPECT_EQ(games.UserName(), c.signedIn ? "Di" : "");
}

INSTANTIATE_TEST_SUITE_P(StandIns, SignInDialogAnswer,
                         ::testing::Values(DialogCase{"PlayerAccepts", true, true, true},
                                           DialogCase{"PlayerRefuses", true, false, false},
                                           DialogCase{"ScriptAccepts", false, true, true},
                                           DialogCase{"ScriptRefuses", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
