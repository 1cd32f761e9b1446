// Presses, drags and releases anywhere at any time, over panels, while
// paused and on the result panels: a stone leaves the sling only while the
// level is in play with no panel up, and never more stones than the level
// grants.

#include "match/game_controller.hpp"
#include "platform/device/random.hpp"
#include "platform/input/input_event.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

class ArcadeAnyInput : public ArcadeTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArcadeAnyInput, ThrowsOnlyWhatTheRulesAllow) {
    LevelOptions options;
    options.skipHelp = false;
    StartLevel(1, options);
    int throws = 0;
    int badThrows = 0;
    auto throwToken = Arrow::OnThrow.Subscribe([&] {
        ++throws;
        GameController& gc = match();
        const bool panelUp = Active(arcade().PanelStart) || Active(gc.PanelPause) ||
                             Active(gc.WaitToEndPanel) || Active(gc.Complete_Panel) ||
                             Active(gc.Fail_Panel);
        if (!gc.isPlaying || panelUp) {
            ++badThrows;
            ADD_FAILURE() << "throw " << throws << " at frame " << world->time().frameCount
                          << ": playing " << gc.isPlaying << ", start panel "
                          << Active(arcade().PanelStart) << ", pause " << Active(gc.PanelPause)
                          << ", wait " << Active(gc.WaitToEndPanel) << ", complete "
                          << Active(gc.Complete_Panel) << ", fail " << Active(gc.Fail_Panel)
                          << ", stones left " << arcade().currentArrowsCount;
        }
    });
    pw::Random::Seed(static_cast<std::uint64_t>(GetParam()));
    bool held = false;
    for (int step = 0; step < 600; ++step) {
        const pw::Vector2 at{pw::Random::Range(0.0f, 1.0f), pw::Random::Range(0.0f, 1.0f)};
        const float roll = pw::Random::Value();
        if (roll < 0.02f) {
            match().TogglePause();  // the pause button, or Escape
        } else if (roll < 0.03f) {
            arcade().StartPlay();  // the play button, even when it is not shown
        } else if (!held && roll < 0.3f) {
            Pointer(pw::InputEvent::Type::Down, at);
            held = true;
        } else if (held && roll < 0.5f) {
            Pointer(pw::InputEvent::Type::Up, at);
            held = false;
        } else if (held) {
            Pointer(pw::InputEvent::Type::Move, at);
        }
        Frames(1 + static_cast<int>(pw::Random::Range(0, 12)));
    }
    Arrow::OnThrow.Unsubscribe(throwToken);
    EXPECT_EQ(badThrows, 0);
    EXPECT_LE(throws, arcade().startArrowsCount);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ArcadeAnyInput, ::testing::Range(1, 11));

}  // namespace
}  // namespace arcadetest
