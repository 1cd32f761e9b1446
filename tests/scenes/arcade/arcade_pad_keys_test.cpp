// A pull by a pad or the keyboard is the drag it stands for: the same throw
// lands where the mouse's drag lands, in both views, and a pad unplugged in
// the middle of a pull pauses the level and throws nothing.

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/pad_notice.hpp"
#include "match/game_controller.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/input/input_event.hpp"
#include "platform/input/replay.hpp"
#include "platform/ui/text.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"
#include "support/input_events.hpp"

namespace arcadetest {
namespace {

constexpr auto AxisEvent = pwtest::PadAxisEvent;
constexpr auto ButtonEvent = pwtest::PadButtonEvent;
constexpr auto KeyInput = pwtest::KeyEvent;
constexpr auto PlugEvent = pwtest::PadPlugEvent;

struct Landing {
    int score = -1;  // -1 for a miss
    pw::Vector3 at;
};

class ArcadePadKeys : public ArcadeTest {
  protected:
    // Starts level 1 in the chosen view with the first stone loaded.
    void Start(bool sideView) {
        StartLevel(1);
        if (sideView) match().SwitchViewMode();
        Frames(2);
    }

    // Runs until the flight has ended; where the stone was and what it scored.
    std::optional<Landing> Flight() {
        std::optional<Landing> landing;
        auto hit = Arrow::OnHit.Subscribe([&](int score, float) {
            landing = Landing{score, shooter().currentArrow->transform().position()};
        });
        auto fail = Arrow::OnFail.Subscribe([&] {
            landing = Landing{-1, shooter().currentArrow->transform().position()};
        });
        RunUntil([&] { return landing.has_value(); }, 600);
        Arrow::OnHit.Unsubscribe(hit);
        Arrow::OnFail.Unsubscribe(fail);
        return landing;
    }
};

// The drag a stick's deflection stands for, worked out apart from the code:
// past the dead zone of 0.15 the deflection is rescaled to reach 0.35 of the
// screen at full tilt, from the middle of the screen.
pw::Vector2 StickDrag(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    const float scaled = std::min((length - 0.15f) / 0.85f, 1.0f);
    return {0.5f + 0.35f * scaled * x / length, 0.5f + 0.35f * scaled * y / length};
}

struct ThrowCase {
    const char* name;
    bool sideView;
    float stickX, stickY;
    bool trigger;  // pulled by the right trigger, else by A
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class StickThrow : public ArcadePadKeys, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(StickThrow, LandsWhereTheSameMouseDragLands) {
    const ThrowCase& c = GetParam();
    Start(c.sideView);
    Queue(PlugEvent(true));
    Queue(AxisEvent(pw::PadAxis::LeftX, c.stickX));
    Queue(AxisEvent(pw::PadAxis::LeftY, c.stickY));
    Queue(c.trigger ? AxisEvent(pw::PadAxis::RightTrigger, 1.0f)
                    : ButtonEvent(pw::PadButton::A, true));
    Frames(60);
    Queue(c.trigger ? AxisEvent(pw::PadAxis::RightTrigger, 0.0f)
                    : ButtonEvent(pw::PadButton::A, false));
    Frame();
    ASSERT_TRUE(shooter().isArrowShooted) << "the pad's pull threw nothing";
    const pw::Vector3 padForce = shooter().ThrowForce;
    const pw::Vector3 padAngles{0.0f, shooter().angle_Y, shooter().angle_Z};
    const std::optional<Landing> pad = Flight();
    ASSERT_TRUE(pad);

    // The mouse presses in the pad's first frame and moves in the next: its
    // press must land on the origin before the pointer moves.
    Start(c.sideView);
    const pw::Vector2 to = StickDrag(c.stickX, c.stickY);
    Pointer(pw::InputEvent::Type::Down, {0.5f, 0.5f});
    Pointer(pw::InputEvent::Type::Move, to);
    Frames(59);
    Pointer(pw::InputEvent::Type::Up, to);
    ASSERT_TRUE(shooter().isArrowShooted) << "the mouse's drag threw nothing";
    EXPECT_NEAR(shooter().ThrowForce.x, padForce.x, 1e-3f);
    EXPECT_NEAR(shooter().ThrowForce.y, padForce.y, 1e-3f);
    EXPECT_NEAR(shooter().angle_Y, padAngles.y, 1e-3f);
    EXPECT_NEAR(shooter().angle_Z, padAngles.z, 1e-3f);
    const std::optional<Landing> mouse = Flight();
    ASSERT_TRUE(mouse);

    EXPECT_EQ(pad->score, mouse->score)
        << "pad at " << pad->at.x << "," << pad->at.y << "," << pad->at.z << " mouse at "
        << mouse->at.x << "," << mouse->at.y << "," << mouse->at.z;
    EXPECT_NEAR(pad->at.x, mouse->at.x, 1e-3f);
    EXPECT_NEAR(pad->at.y, mouse->at.y, 1e-3f);
    EXPECT_NEAR(pad->at.z, mouse->at.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Throws, StickThrow,
    ::testing::Values(ThrowCase{"SideViewTrigger", true, 0.6f, -0.3f, true},
                      ThrowCase{"SideViewButtonA", true, 0.9f, -0.2f, false},
                      ThrowCase{"SideViewFullTilt", true, 0.8f, -0.8f, true},
                      ThrowCase{"FirstPersonTrigger", false, 0.2f, 0.3f, true},
                      ThrowCase{"FirstPersonButtonA", false, -0.25f, 0.2f, false}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return info.param.name; });

// Space and the arrows make the same drag: held right for 0.3 s and down
// for 0.1 s at 0.35 of the screen a second.
TEST_F(ArcadePadKeys, SpaceAndArrowsThrowAsTheirDrag) {
    Start(true);
    Queue(KeyInput(pw::Key::Space, true));
    Queue(KeyInput(pw::Key::Right, true));
    Queue(KeyInput(pw::Key::Down, true));
    Frames(5);  // 5 frames of 0.02 s
    Queue(KeyInput(pw::Key::Down, false));
    Frames(10);  // 0.2 s more to the right
    Queue(KeyInput(pw::Key::Right, false));
    Frames(30);
    Queue(KeyInput(pw::Key::Space, false));
    Frame();
    ASSERT_TRUE(shooter().isArrowShooted);
    const std::optional<Landing> keys = Flight();
    ASSERT_TRUE(keys);

    Start(true);
    const pw::Vector2 to{0.5f + 0.35f * 0.3f, 0.5f - 0.35f * 0.1f};
    Pointer(pw::InputEvent::Type::Down, {0.5f, 0.5f});
    Pointer(pw::InputEvent::Type::Move, to);
    Frames(46);
    Pointer(pw::InputEvent::Type::Up, to);
    ASSERT_TRUE(shooter().isArrowShooted);
    const std::optional<Landing> mouse = Flight();
    ASSERT_TRUE(mouse);
    EXPECT_EQ(keys->score, mouse->score);
    EXPECT_NEAR(keys->at.x, mouse->at.x, 1e-3f);
    EXPECT_NEAR(keys->at.y, mouse->at.y, 1e-3f);
}

// The half-second hold holds for a pad: a short squeeze throws nothing.
TEST_F(ArcadePadKeys, AShortSqueezeOfTheTriggerThrowsNothing) {
    Start(true);
    Queue(AxisEvent(pw::PadAxis::RightTrigger, 1.0f));
    Frames(10);  // 0.3 s of play at the side view's 1.5 times speed
    Queue(AxisEvent(pw::PadAxis::RightTrigger, 0.0f));
    Frames(2);
    EXPECT_FALSE(shooter().isArrowShooted);
    EXPECT_FALSE(shooter().isPressed);
}

TEST_F(ArcadePadKeys, APadRemovedMidPullPausesAndThrowsNothing) {
    Start(true);
    int throws = 0;
    auto token = Arrow::OnThrow.Subscribe([&] { ++throws; });
    Queue(PlugEvent(true));
    Queue(AxisEvent(pw::PadAxis::LeftX, 0.7f));
    Queue(AxisEvent(pw::PadAxis::RightTrigger, 1.0f));
    Frames(60);
    ASSERT_TRUE(shooter().isPressed);
    Queue(PlugEvent(false));
    Frame();
    EXPECT_FALSE(match().isPlaying);
    EXPECT_TRUE(Active(match().PanelPause));
    EXPECT_FALSE(shooter().isPressed);

    // Plugged back and resumed with Start: the next squeeze is a new pull,
    // and only its own release throws.
    Queue(PlugEvent(true));
    Queue(ButtonEvent(pw::PadButton::Start, true));
    Frame();
    EXPECT_TRUE(match().isPlaying);
    EXPECT_EQ(throws, 0);
    Queue(ButtonEvent(pw::PadButton::Start, false));
    Queue(AxisEvent(pw::PadAxis::RightTrigger, 1.0f));
    Frames(40);
    EXPECT_EQ(throws, 0);
    Queue(AxisEvent(pw::PadAxis::RightTrigger, 0.0f));
    Frame();
    EXPECT_EQ(throws, 1);
    Arrow::OnThrow.Unsubscribe(token);
}

// Plugging and unplugging shows a short notice for two real seconds, also
// over the pause that unplugging brings.
TEST_F(ArcadePadKeys, PluggingShowsAShortNotice) {
    Start(true);
    PadNotice* notice = PadNotice::instance.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(Active("PadNotice"));
    struct Case {
        bool added;
        const char* line;
    } const cases[] = {{true, "Controller connected"}, {false, "Controller disconnected"}};
    for (const Case& c : cases) {
        Queue(PlugEvent(c.added));
        Frame();
        EXPECT_TRUE(Active("PadNotice")) << c.line;
        EXPECT_EQ(TextOf(notice->text), c.line);
        Frames(95);  // 1.9 s
        EXPECT_TRUE(Active("PadNotice")) << c.line;
        Frames(10);
        EXPECT_FALSE(Active("PadNotice")) << c.line;
    }
    EXPECT_FALSE(match().isPlaying) << "unplugging paused";
}

// V and Y switch the view as the VIEW button does, Escape and Start pause
// and resume, B too; the view stays put in the middle of a pull.
TEST_F(ArcadePadKeys, ViewAndPauseFromKeysAndButtons) {
    struct Case {
        pw::InputEvent press, release;
    } const views[] = {{KeyInput(pw::Key::V, true), KeyInput(pw::Key::V, false)},
                       {ButtonEvent(pw::PadButton::Y, true), ButtonEvent(pw::PadButton::Y, false)}};
    Start(false);
    for (const Case& c : views) {
        const bool before = match().fpvMode;
        Queue(c.press);
        Frame();
        Queue(c.release);
        Frame();
        EXPECT_NE(match().fpvMode, before) << pw::FormatReplayEvent(c.press);
    }
    const Case pauses[] = {
        {KeyInput(pw::Key::Escape, true), KeyInput(pw::Key::Escape, false)},
        {ButtonEvent(pw::PadButton::Start, true), ButtonEvent(pw::PadButton::Start, false)},
        {ButtonEvent(pw::PadButton::B, true), ButtonEvent(pw::PadButton::B, false)}};
    for (const Case& c : pauses) {
        for (const bool playing : {false, true}) {
            Queue(c.press);
            Frame();
            Queue(c.release);
            Frame();
            EXPECT_EQ(match().isPlaying, playing) << pw::FormatReplayEvent(c.press);
        }
    }
    const bool fpv = match().fpvMode;
    Queue(KeyInput(pw::Key::Space, true));
    Frame();
    Queue(KeyInput(pw::Key::V, true));
    Frame();
    EXPECT_EQ(match().fpvMode, fpv) << "the view switched in the middle of a pull";
}

// The pull as a toggle: one press starts it, its release does nothing, the
// next press throws, for every source of a pull; a second press within the
// half second throws nothing, as a short hold would.
struct ToggleSource {
    const char* name;
    pw::InputEvent press, release;
};

void PrintTo(const ToggleSource& s, std::ostream* os) {
    *os << s.name;
}

class TogglePull : public ArcadePadKeys, public ::testing::WithParamInterface<ToggleSource> {
  protected:
    void Tap(const ToggleSource& s) {
        Queue(s.press);
        Frame();
        Queue(s.release);
        Frame();
    }
};

TEST_P(TogglePull, ThrowsOnTheSecondPressNotOnARelease) {
    const ToggleSource& s = GetParam();
    Start(true);
    pw::AccessSettings& access = world->Service<pw::AccessSettings>();
    access.togglePull = true;
    access.revision += 1;
    int throws = 0;
    auto token = Arrow::OnThrow.Subscribe([&] { ++throws; });
    Tap(s);
    EXPECT_TRUE(shooter().isPressed) << "the release ended the pull";
    Frames(40);  // well past the half second
    EXPECT_TRUE(shooter().isPressed);
    EXPECT_EQ(throws, 0);
    Queue(s.press);
    Frame();
    EXPECT_EQ(throws, 1);
    EXPECT_FALSE(shooter().isPressed);
    Queue(s.release);
    Frame();
    EXPECT_EQ(throws, 1);

    // The next stone: two presses inside the half second throw nothing, and
    // the press after them starts a new pull.
    ASSERT_TRUE(RunUntil([&] { return !shooter().isArrowShooted; }, 600));
    Tap(s);
    Tap(s);
    EXPECT_FALSE(shooter().isPressed);
    EXPECT_EQ(throws, 1);
    Tap(s);
    EXPECT_TRUE(shooter().isPressed);
    Arrow::OnThrow.Unsubscribe(token);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TogglePull,
    ::testing::Values(ToggleSource{"Space", KeyInput(pw::Key::Space, true),
                                   KeyInput(pw::Key::Space, false)},
                      ToggleSource{"PadA", ButtonEvent(pw::PadButton::A, true),
                                   ButtonEvent(pw::PadButton::A, false)},
                      ToggleSource{"Trigger", AxisEvent(pw::PadAxis::RightTrigger, 1.0f),
                                   AxisEvent(pw::PadAxis::RightTrigger, 0.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

// A toggled pull whose pad goes away pauses the level and throws nothing.
TEST_F(ArcadePadKeys, ATogglePullEndsWithoutAThrowWhenThePadGoes) {
    Start(true);
    world->Service<pw::AccessSettings>().togglePull = true;
    int throws = 0;
    auto token = Arrow::OnThrow.Subscribe([&] { ++throws; });
    Queue(PlugEvent(true));
    Queue(ButtonEvent(pw::PadButton::A, true));
    Frame();
    Queue(ButtonEvent(pw::PadButton::A, false));
    Frames(40);
    ASSERT_TRUE(shooter().isPressed);
    Queue(PlugEvent(false));
    Frame();
    EXPECT_FALSE(match().isPlaying);
    EXPECT_FALSE(shooter().isPressed);
    EXPECT_EQ(throws, 0);
    Arrow::OnThrow.Unsubscribe(token);
}

}  // namespace
}  // namespace arcadetest
