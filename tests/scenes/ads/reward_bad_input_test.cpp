// Outside input on the menu's rewarded video: whatever amount and type the
// network reports for a watched video, the player earns 100 coins once, and
// an event that arrives after the showing has closed grants nothing.

#include <limits>
#include <string>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "match/game_controller.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "scenes/splash/long_lived_adverts.hpp"

namespace menutest {
namespace {

// Each case plants an odd amount and type in the local ad network, watches the video through the
// menu's button and reads back the saved cash, the success panel and the log. The network raises
// its reward event twice for the one showing, and the test then hands a third straight to
// RewardVideo once nothing is on screen. Cash is compared with 100 outright, so the balance has to
// start at zero in each case.
struct RewardCase {
    const char* name;
    double amount;
    std::string type;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardReported : public FrontEndTest, public ::testing::WithParamInterface<RewardCase> {
  protected:
    RewardReported() {
        // Both counters are static and outlive a test's world, so without the reset one case would
        // start with the counts of the case before.
        AdsController::ResetCounters();
        GameController::Ads_Counter = 0;
    }
    pw::LocalAdNetwork& network() {
        // The reference form of dynamic_cast throws std::bad_cast when the world holds another
        // kind of network, so a wrong setup stops here and not at a null pointer.
        return dynamic_cast<pw::LocalAdNetwork&>(world->Service<pw::AdServices>().network());
    }
    int cash() { return prefs().GetInt(PrefKeys::TotalCash); }
    // Counts whole-line matches at one level, so a line logged twice gives 2, which a plain
    // contains check would not notice.
    int Lines(pw::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.level == level && line.text == text;
        return n;
    }
};

TEST_P(RewardReported, PaysOneHundredOnceWhateverItSays) {
    const RewardCase& c = GetParam();
    scenes::AddLongLivedAdverts(*world);
    network().rewarded.rewardAmount = c.amount;
    network().rewarded.rewardType = c.type;
    // Paying for each event would leave 200 coins and two outcome lines.
    network().rewarded.rewardEvents = 2;
    OpenMenu();
    Run(1.0);
    ASSERT_TRUE(Press("Button_Free_Coins"));
    Run(6.0);
    EXPECT_EQ(cash(), 100);
    EXPECT_TRUE(Shown(menu().RewardSuccessPanel));
    EXPECT_EQ(Lines(pw::LogLevel::Outcome, "reward: 100 coins"), 1);

    // The same event again once the showing has closed: nothing more.
    ASSERT_FALSE(RewardVideo::VideoOnScreen());
    RewardVideo::data->HandleRewardBasedVideoRewarded(c.amount, c.type);
    Run(0.1);
    EXPECT_EQ(cash(), 100);
    // The count covers the whole run, so the duplicate raised during the showing must not log this
    // warning as well.
    EXPECT_EQ(Lines(pw::LogLevel::Warning,
                    "rewarded video: a reward without an open showing was ignored"),
              1);
    EXPECT_EQ(Lines(pw::LogLevel::Outcome, "reward: 100 coins"), 1);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Converting 1e300, an infinity or NaN to int is undefined in C++, so these cases would expose a
// payment computed from the reported amount.
INSTANTIATE_TEST_SUITE_P(
    Adverts, RewardReported,
    ::testing::Values(RewardCase{"Negative", -5.0, "coins"}, RewardCase{"Zero", 0.0, "coins"},
                      RewardCase{"Huge", 1e300, "coins"},
                      RewardCase{"Infinite", kInfinity, "coins"},
                      RewardCase{"MinusInfinite", -kInfinity, "coins"},
                      RewardCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "coins"},
                      RewardCase{"HugeType", 100.0, std::string(10000, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
