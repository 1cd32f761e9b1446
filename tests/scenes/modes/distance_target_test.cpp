// The Distance board's carrier: from the first throw on, with or without the
// help panel, it plays the second motion at a fresh speed between 0.2 and
// 0.5, and a new speed is drawn after every throw.

#include <ostream>
#include <string>

#include "match/game_controller.hpp"
#include "modes/distance/controller_distance.hpp"
#include "platform/render/animator.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

struct HelpCase {
    bool skipHelp;
    const char* name;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << "help panel " << c.name;
}

class DistanceTargetMotion : public ModeSceneTest, public ::testing::WithParamInterface<HelpCase> {
  protected:
    pw::Animator& carrier() { return *world->Find("Target")->GetComponent<pw::Animator>(); }
    // The carrier's state and speed as a throw would find them.
    void ExpectMovingTarget(const std::string& when) {
        EXPECT_EQ(carrier().currentState(), "target_2") << when;
        EXPECT_GE(carrier().speed(), 0.2f) << when;
        EXPECT_LE(carrier().speed(), 0.5f) << when;
        // A draw from [0.2, 0.5] lands on the carrier's untouched half speed
        // with no real chance: 0.5 here means no speed was set.
        EXPECT_NE(carrier().speed(), 0.5f) << when;
    }
};

TEST_P(DistanceTargetMotion, TheFirstThrowMeetsTheSameMovingTargetAsEveryLaterOne) {
    LevelOptions options;
    options.skipHelp = GetParam().skipHelp;
    StartScene("3_DistanceKing", PrefKeys::DistanceSkipHelp, options, frontend::kModeDistance);
    if (!GetParam().skipHelp) {
        EXPECT_FALSE(match().isPlaying);
        ASSERT_TRUE(Press("StartPlay"));
    }
    ASSERT_TRUE(match().isPlaying);
    ExpectMovingTarget("at the first throw");
    const float firstSpeed = carrier().speed();
    ThrowAtPole();
    ExpectMovingTarget("after a throw");
    EXPECT_NE(carrier().speed(), firstSpeed) << "the speed is drawn again after every throw";
}

INSTANTIATE_TEST_SUITE_P(HelpPanel, DistanceTargetMotion,
                         ::testing::Values(HelpCase{true, "Skipped"}, HelpCase{false, "Shown"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arcadetest
