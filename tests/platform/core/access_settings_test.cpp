// The eyes-and-hands settings reach the action layer every frame: the
// stick's sensitivity scales how far the stick moves a pull, within its
// limits, and the pull becomes a toggle.

#include "platform/core/access_settings.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "support/input_events.hpp"
#include "support/queued_input.hpp"

namespace pw {
namespace {

TEST(AccessSettingsInTheWorld, StickSensitivityScalesTheSticksReach) {
    World world;
    pwtest::QueuedInput input;
    input.FeedInto(world);
    InputBindings bindings = DefaultBindings();
    bindings.drag.origin = {0.5f, 0.5f};
    bindings.drag.stickReach = 0.4f;
    bindings.drag.stickDeadZone = 0.2f;
    bindings.drag.maxOffset = 0.45f;
    world.actions().SetBindings(bindings);
    struct Case {
        int percent;
        float stickX;
        float offset;  // worked out by hand
    } const cases[] = {
        // 0.6 past a dead zone of 0.2: (0.6 - 0.2) / 0.8 = half the reach of 0.4.
        {100, 0.6f, 0.2f},
        {50, 0.6f, 0.1f},
        {150, 0.6f, 0.3f},
        {200, 0.6f, 0.4f},
        // Outside 50..200 the nearest limit holds.
        {300, 0.6f, 0.4f},
        {10, 0.6f, 0.1f},
        // Full tilt at twice the reach stops at the offset's limit.
        {200, 1.0f, 0.45f},
        {150, -1.0f, -0.45f},
    };
    AccessSettings& access = world.Service<AccessSettings>();
    for (const Case& c : cases) {
        access.stickSensitivity = c.percent;
        input.Push(pwtest::PadAxisEvent(PadAxis::LeftX, c.stickX));
        world.Frame(0.02);
        EXPECT_NEAR(world.actions().DragPoint().x, 0.5f + c.offset, 1e-5f)
            << c.percent << "% at " << c.stickX;
        EXPECT_NEAR(world.actions().DragPoint().y, 0.5f, 1e-5f);
    }
}

TEST(AccessSettingsInTheWorld, TogglePullTurnsPressesIntoStartAndThrow) {
    World world;
    pwtest::QueuedInput input;
    input.FeedInto(world);
    Actions& actions = world.actions();
    const auto press = [&](bool down) {
        input.Push(pwtest::KeyEvent(Key::Space, down));
        world.Frame(0.02);
    };
    // Held as usual while the setting is off.
    press(true);
    EXPECT_TRUE(actions.WentDown(Action::Pull));
    press(false);
    EXPECT_TRUE(actions.WentUp(Action::Pull));

    world.Service<AccessSettings>().togglePull = true;
    press(true);
    EXPECT_TRUE(actions.WentDown(Action::Pull));
    actions.SetPullUnderWay(true);  // as the sling reports a pull
    press(false);
    EXPECT_FALSE(actions.WentUp(Action::Pull));
    EXPECT_TRUE(actions.Held(Action::Pull));
    actions.SetPullUnderWay(true);
    press(true);
    EXPECT_TRUE(actions.WentUp(Action::Pull));
    EXPECT_FALSE(actions.WentDown(Action::Pull));
    EXPECT_FALSE(actions.Held(Action::Pull));
    press(false);

    // A pull nobody reports for a frame (its scene went away) is over: the
    // next press starts one.
    press(true);
    actions.SetPullUnderWay(true);
    world.Frame(0.02);
    press(false);
    world.Frame(0.02);
    press(true);
    EXPECT_TRUE(actions.WentDown(Action::Pull));
}

}  // namespace
}  // namespace pw
