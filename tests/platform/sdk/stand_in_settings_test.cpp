// The stand-ins' settings file at a window: a section for a stand-in makes
// it answer by its script instead of waiting for the player; no file, or
// a file that cannot be used, leaves the player answering. The file is
// bounded: a value out of range is named and kept out, and a file too large
// to be a script (or not a file at all) is not read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/world.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/sdk/stand_in_settings.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

struct SettingsCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    bool applied;
    bool playerClosesCards;
    bool playerAnswers;
    bool acceptSignIn;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}
class StandInSettingsAtAWindow : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StandInSettingsAtAWindow, AScriptedSectionAnswersForThePlayer) {
    const SettingsCase& c = GetParam();
    pwtest::LogCapture log;
    pwtest::TempDir dir;
    pw::World world;
    pw::LocalAdNetwork network(world);
    pw::SecondAdService second(world);
    pw::LocalGameServices games(world);
    network.playerClosesCards = true;
    games.playerAnswers = true;
    const std::string path = dir.file(pw::kStandInSettingsFile);
    if (c.file) std::ofstream(path) << *c.file;

    EXPECT_EQ(pw::ApplyStandInSettings(path, &network, &second, &games), c.applied);
    EXPECT_EQ(network.playerClosesCards, c.playerClosesCards);
    EXPECT_EQ(games.playerAnswers, c.playerAnswers);
    EXPECT_EQ(games.acceptSignIn, c.acceptSignIn);
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, StandInSettingsAtAWindow,
    ::testing::Values(SettingsCase{"NoFile", std::nullopt, true, true, true, true},
                      SettingsCase{"GamesSection", R"({"games": {"acceptSignIn": false}})", true,
                                   true, false, false},
                      SettingsCase{"InterstitialSection", R"({"interstitial": {"loadSeconds": 1}})",
                                   true, false, true, true},
                      SettingsCase{"OtherSectionsOnly", R"({"rewarded": {"fills": false}})", true,
                                   true, true, true},
                      SettingsCase{"Garbage", "{not json", false, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Rewarded events a watched video of `network` raises.
int RewardedEventsOfOneVideo(pw::World& world, pw::LocalAdNetwork& network) {
    const auto target = std::make_shared<int>(0);
    int rewarded = 0;
    pw::RewardedEvents events;
    events.rewarded = [&](double, const std::string&) { ++rewarded; };
    network.rewardedVideo().Bind(events, target);
    network.rewardedVideo().Load({}, "unit");
    for (int i = 0; i < 100 && !network.rewardedVideo().IsLoaded(); ++i)
        world.Frame(0.05);
    network.rewardedVideo().Show();
    for (int i = 0; i < 200 && network.rewardedVideo().showing(); ++i)
        world.Frame(0.05);
    world.Frame(0.05);
    return rewarded;
}

// Values out of range are each named in one warning and kept out; the rest
// of the file still applies.
TEST(StandInSettingsBounds, AValueOutOfRangeIsNamedAndKeptOut) {
    struct BoundsCase {
        const char* name;
        std::string file;
        const char* warned;  // what the warning names
    };
    const BoundsCase cases[] = {
        {"fifty million reward events", R"({"rewarded":{"fills":true,"rewardEvents":50000000}})",
         "rewarded.rewardEvents 50000000 is out of range"},
        {"the largest int of reward events",
         R"({"rewarded":{"fills":true,"rewardEvents":2147483647}})",
         "rewarded.rewardEvents 2147483647 is out of range"},
        {"more reward events than an int holds",
         R"({"rewarded":{"fills":true,"rewardEvents":1e20}})", "rewarded.rewardEvents 1e+20"},
        {"negative reward events", R"({"rewarded":{"rewardEvents":-1}})",
         "rewarded.rewardEvents -1 is out of range"},
        {"half a reward event", R"({"rewarded":{"rewardEvents":2.5}})",
         "rewarded.rewardEvents 2.5 is out of range"},
        {"a load that never answers", R"({"rewarded":{"loadSeconds":1e300}})",
         "rewarded.loadSeconds 1e+300 is out of range"},
        {"a negative video", R"({"rewarded":{"videoSeconds":-5}})",
         "rewarded.videoSeconds -5 is out of range"},
        {"a sign-in a day long", R"({"games":{"signInSeconds":86400}})",
         "games.signInSeconds 86400 is out of range"},
        {"a second service showing for a year", R"({"second":{"showSeconds":31536000}})",
         "second.showSeconds 31536000 is out of range"},
        {"a failure message of a thousand bytes",
         R"({"rewarded":{"fills":false,"failMessage":")" + std::string(1000, 'x') + R"("}})",
         "rewarded.failMessage 1000 bytes long is out of range"},
    };
    const pw::AdScript defaults;
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        pwtest::LogCapture log;
        pwtest::TempDir dir;
        pw::World world;
        pw::LocalAdNetwork network(world);
        pw::SecondAdService second(world);
        pw::LocalGameServices games(world);
        const double signIn = games.signInSeconds;
        const double show = second.showSeconds;
        const std::string path = dir.file(pw::kStandInSettingsFile);
        std::ofstream(path) << c.file;

        EXPECT_FALSE(pw::ApplyStandInSettings(path, &network, &second, &games));
        int warnings = 0;
        for (const auto& line : log.lines())
            warnings += line.level == pw::LogLevel::Warning &&
                        line.text.find(c.warned) != std::string::npos;
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(network.rewarded.loadSeconds, defaults.loadSeconds);
        EXPECT_EQ(network.rewarded.videoSeconds, defaults.videoSeconds);
        EXPECT_EQ(network.rewarded.failMessage, defaults.failMessage);
        EXPECT_EQ(games.signInSeconds, signIn);
        EXPECT_EQ(second.showSeconds, show);
        // The field keeps its value: a watched video raises its one reward.
        if (network.rewarded.fills) {
            EXPECT_EQ(RewardedEventsOfOneVideo(world, network), 1);
        }
    }
}

// A file too large to be a script, or one that is not a file, is not read:
// one warning, and the stand-ins keep their defaults.
TEST(StandInSettingsBounds, AFileThatIsNotAScriptIsNotRead) {
    struct FileCase {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* warned;
    };
    const FileCase cases[] = {
        {"a script followed by 2 MB of spaces",
         [](const std::string& path) {
             std::ofstream(path) << R"({"rewarded":{"fills":false}})"
                                 << std::string(std::size_t{2} << 20, ' ');
         },
         "larger than the limit"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "not a regular file"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        pwtest::LogCapture log;
        pwtest::TempDir dir;
        pw::World world;
        pw::LocalAdNetwork network(world);
        const std::string path = dir.file(pw::kStandInSettingsFile);
        c.make(path);
        EXPECT_FALSE(pw::ApplyStandInSettings(path, &network, nullptr, nullptr));
        EXPECT_TRUE(network.rewarded.fills);
        EXPECT_TRUE(log.contains(c.warned));
    }
}

}  // namespace
