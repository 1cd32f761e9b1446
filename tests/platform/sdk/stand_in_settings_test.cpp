// The stand-ins' settings file at a window: a section for a stand-in makes
// it answer by its script instead of waiting for the player; no file, or
// a file that cannot be used, leaves the player answering.

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
