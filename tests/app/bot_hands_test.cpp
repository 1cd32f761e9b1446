// The bot's keys and stick make the drag it asks for: the stick's
// deflection stands for the drag at once (as far as full tilt reaches), the
// held arrows walk the pull's offset there within half a frame's step, and
// letting go lets go of everything.

#include "app/bot_hands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/world.hpp"

namespace {

constexpr float kDt = 0.02f;
// A held arrow moves the pull by 0.35 of the screen a second; full tilt of
// the stick reaches 0.35 of the screen from the middle.
constexpr float kKeyRate = 0.35f;
constexpr float kReach = 0.35f;

struct HandsTest : ::testing::Test {
    pw::World world;
    std::function<void(pw::Input&)> next;

    HandsTest() {
        world.SetInputFeeder([this](double, pw::Input& input) {
            if (next) std::exchange(next, nullptr)(input);
        });
    }
    void Frame(std::function<void(pw::Input&)> act = nullptr) {
        next = std::move(act);
        world.Frame(kDt);
    }
    pw::ViewportPoint Drag() const { return world.actions().DragPoint(); }
};

struct StickCase {
    const char* name;
    pw::Vector2 at;        // the drag asked for
    pw::Vector2 expected;  // where the stick's drag ends
};

void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.name;
}

class StickDrag : public HandsTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDrag, StandsForTheDragAskedAsFarAsFullTilt) {
    const StickCase& c = GetParam();
    app::BotHands hands(world, app::Hands::Pad);
    Frame([&](pw::Input& input) {
        hands.BeginFrame(input);
        hands.PullDown(input);
    });
    ASSERT_TRUE(world.actions().Held(pw::Action::Pull)) << "the right trigger pulls";
    Frame([&](pw::Input& input) { hands.AimAt(input, c.at); });
    EXPECT_TRUE(hands.AimReached());
    EXPECT_NEAR(Drag().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(Drag().y, c.expected.y, 1e-5f);

    Frame([&](pw::Input& input) { hands.PullUp(input); });
    EXPECT_TRUE(world.actions().WentUp(pw::Action::Pull));
    EXPECT_EQ(world.input().PadAxisValue(pw::PadAxis::LeftX), 0.0f);
    EXPECT_EQ(world.input().PadAxisValue(pw::PadAxis::LeftY), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, StickDrag,
    ::testing::Values(
        StickCase{"Right", {0.62f, 0.5f}, {0.62f, 0.5f}},
        StickCase{"DownLeft", {0.4f, 0.38f}, {0.4f, 0.38f}},
        StickCase{"AHairFromTheMiddle", {0.501f, 0.4995f}, {0.501f, 0.4995f}},
        StickCase{"NoneAtAll", {0.5f, 0.5f}, {0.5f, 0.5f}},
        // 0.3 right and 0.4 up is 0.5 away: full tilt stops at 0.35 that way.
        StickCase{"PastFullTilt", {0.8f, 0.9f}, {0.5f + kReach * 0.6f, 0.5f + kReach * 0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeysCase {
    const char* name;
    pw::Vector2 at;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class KeysDrag : public HandsTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeysDrag, TheArrowsWalkThePullThereWithinHalfAStep) {
    const KeysCase& c = GetParam();
    app::BotHands hands(world, app::Hands::Keys);
    Frame([&](pw::Input& input) { hands.PullDown(input); });
    ASSERT_TRUE(world.input().KeyHeld(pw::Key::Space)) << "Space pulls";
    // The longer way at the arrows' rate, and a frame to let go.
    const float way = std::max(std::abs(c.at.x - 0.5f), std::abs(c.at.y - 0.5f));
    const int frames = static_cast<int>(std::ceil(way / (kKeyRate * kDt))) + 1;
    int taken = 0;
    do {
        Frame([&](pw::Input& input) { hands.AimAt(input, c.at); });
        ++taken;
    } while (!hands.AimReached() && taken <= frames + 2);
    EXPECT_TRUE(hands.AimReached());
    EXPECT_LE(taken, frames);
    const float half = 0.5f * kKeyRate * kDt + 1e-5f;
    EXPECT_NEAR(Drag().x, c.at.x, half);
    EXPECT_NEAR(Drag().y, c.at.y, half);
    // Standing there, it stays.
    const pw::ViewportPoint there = Drag();
    for (int i = 0; i < 5; ++i)
        Frame([&](pw::Input& input) { hands.AimAt(input, c.at); });
    EXPECT_EQ(Drag(), there);

    Frame([&](pw::Input& input) { hands.PullUp(input); });
    for (const pw::Key key :
         {pw::Key::Space, pw::Key::Left, pw::Key::Right, pw::Key::Up, pw::Key::Down})
        EXPECT_FALSE(world.input().KeyHeld(key)) << pw::KeyName(key);
}

INSTANTIATE_TEST_SUITE_P(Drags, KeysDrag,
                         ::testing::Values(KeysCase{"RightAndALittleDown", {0.62f, 0.45f}},
                                           KeysCase{"UpLeft", {0.3f, 0.71f}},
                                           KeysCase{"LessThanAStep", {0.502f, 0.5f}},
                                           KeysCase{"NoneAtAll", {0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandsNames, ReadBackAndOthersAreRefused) {
    for (const app::Hands hands : {app::Hands::Pointer, app::Hands::Keys, app::Hands::Pad})
        EXPECT_EQ(app::HandsFromName(app::HandsName(hands)), hands);
    for (const char* bad : {"", "mouse", "Keys", "pad "})
        EXPECT_FALSE(app::HandsFromName(bad)) << bad;
}

}  // namespace
