// A replay's `press NAME` played as the runner plays it: the scripted input
// asks the interface where the widget is and taps it through the pointer
// routing, so only a widget a player could tap gets the click.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "support/log_capture.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::Vector2;

// Two button places, left and right of the centre of a 1920 x 1080 screen.
constexpr Vector2 kLeft{-400, 0};
constexpr Vector2 kRight{400, 0};
constexpr Vector2 kButtonSize{200, 100};

// A test world whose buttons count their clicks and whose input comes from a script. The callbacks
// set up below capture `this`, so a PressWorld must stay where it is once it has a button or has
// played a press.
struct PressWorld {
    pwtest::UiTestWorld ui;
    std::vector<int> clicks;  // per button, in creation order
    std::vector<pw::InputEvent> applied;
    pw::ScriptedInput script;

    // A 200 x 100 button that counts its clicks.
    pw::Ref<pw::Button> Button(const std::string& name, Vector2 position,
                               pw::Ref<pw::SceneObject> parent = {}) {
        auto image = ui.Panel(name, kButtonSize, position, parent);
        auto button = image->gameObject().AddComponent<pw::Button>();
        // The callback keeps an index and not a reference to the counter, because a later
        // push_back may move the vector's storage.
        const std::size_t index = clicks.size();
        clicks.push_back(0);
        button->onClick.push_back([this, index] { ++clicks[index]; });
        return button;
    }

    // Plays `press NAME` and the frames it needs, with the runner's resolver.
    void Press(const std::string& name) {
        // Runs a frame before the press is stamped, so the press carries the world's current time
        // and falls due in the frames played below.
        ui.Frame();
        pw::InputEvent press;
        press.time = ui.world.time().unscaledTime;
        press.type = pw::InputEvent::Type::Press;
        press.name = name;
        // The assignment replaces the whole script, so the resolver has to be set after it.
        script = pw::ScriptedInput({press});
        script.SetPressResolver([this](std::string_view n, std::string& problem) {
            return pw::WidgetPressPoint(ui.world, n, &problem);
        });
        // Takes the place of the feeder that UiTestWorld installed, so pointer events queued
        // through Down, Move or Up no longer arrive after this.
        ui.world.SetInputFeeder(
            [this](double start, pw::Input& input) { script.Feed(start, input); });
        // Records what the input really receives. A press that finds its widget shows up here as a
        // down and an up.
        ui.world.input().SetRecorder([this](const pw::InputEvent& e) { applied.push_back(e); });
        // Three frames leave room for the down and the up to fall in different frames.
        for (int frame = 0; frame < 3; ++frame)
            ui.Frame();
    }
};

// One scene and the name pressed in it. The expected clicks also choose which checks run: a list
// of zeros means the press must be refused with a warning.
struct PressCase {
    const char* name;
    std::function<void(PressWorld&)> build;
    const char* pressed;
    std::vector<int> clicks;  // expected, per button
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name, where it would
// otherwise dump the struct's bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class WidgetPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(WidgetPress, ClicksOnlyTheTopmostWidgetAPlayerCouldTap) {
    const PressCase& c = GetParam();
    PressWorld w;
    c.build(w);
    // Capturing starts after the scene is built, so the warnings counted below come from the press
    // alone.
    pwtest::LogCapture log;
    w.Press(c.pressed);

    EXPECT_EQ(w.clicks, c.clicks);
    const bool clicked = std::any_of(c.clicks.begin(), c.clicks.end(), [](int n) { return n > 0; });
    const auto warnings = std::count_if(log.lines().begin(), log.lines().end(), [](const auto& l) {
        return l.level == pw::LogLevel::Warning;
    });
    if (clicked) {
        EXPECT_EQ(warnings, 0);
        // Stops the test on a wrong size, since the next lines index both entries.
        ASSERT_EQ(w.applied.size(), 2u);
        EXPECT_EQ(w.applied[0].type, pw::InputEvent::Type::Down);
        EXPECT_EQ(w.applied[1].type, pw::InputEvent::Type::Up);
        EXPECT_EQ(w.applied[0].point, w.applied[1].point);
    } else {
        // One line naming the widget; the pointer never went down.
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.contains(std::string("'") + c.pressed + "'"));
        EXPECT_TRUE(w.applied.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetPress,
    ::testing::Values(
        PressCase{"AVisibleButton", [](PressWorld& w) { w.Button("Play", kLeft); }, "Play", {1}},
        PressCase{
            "ALabelThatTakesNoPointerPassesItToItsButton",
            [](PressWorld& w) {
                // The caption sits at the centre of its button, so a tap at the caption's centre
                // is also inside the button, which takes the click once the label is out of the
                // way.
                auto button = w.Button("Face", kLeft);
                auto label = w.ui.Panel("Caption", {100, 40}, {}, button->gameObject().self());
                label->raycastTarget = false;
            },
            "Caption",
            {1}},
        PressCase{"UnderAnInactiveParent",
                  [](PressWorld& w) {
                      // The holder is as large as the screen and centred on it, so the button
                      // keeps the place it would have directly under the canvas. What differs is
                      // the inactive parent.
                      auto holder = w.ui.Element("Holder", {1920, 1080});
                      w.Button("Play", kLeft, holder->gameObject().self());
                      holder->gameObject().SetActive(false);
                  },
                  "Play",
                  {0}},
        PressCase{"ScaledToZero",
                  [](PressWorld& w) {
                      w.Button("Play", kLeft)->transform().SetLocalScale({0, 0, 0});
                  },
                  "Play",
                  {0}},
        PressCase{"WithItsCentreOffTheScreen",
                  [](PressWorld& w) {
                      // Half the screen is 960 wide, so a centre at 1000 lies 40 pixels past the
                      // right edge. The button spans 900 to 1100 and still shows a strip, but the
                      // tap goes to the centre.
                      w.Button("Play", {1000, 0});
                  },
                  "Play",
                  {0}},
        PressCase{"CoveredByALaterPanel",
                  [](PressWorld& w) {
                      w.Button("Play", kLeft);
                      // Same centre as the button and larger than it, and created later, so it
                      // lies on top of the point that would be tapped.
                      w.ui.Panel("Cover", {400, 400}, kLeft);
                  },
                  "Play",
                  {0}},
        PressCase{"CoveredOnlyAwayFromItsCentre",
                  [](PressWorld& w) {
                      w.Button("Play", kLeft);
                      // The button spans x -500 to -300 and y -50 to 50. This panel covers x -500
                      // to -460 and y 10 to 50, which is one corner, clear of the centre at (-400,
                      // 0).
                      w.ui.Panel("Corner", {40, 40}, kLeft + Vector2{-80, 30});
                  },
                  "Play",
                  {1}},
        PressCase{"TwoOfTheNameTheLaterSiblingIsOnTop",
                  [](PressWorld& w) {
                      w.Button("Play", kLeft);
                      w.Button("Play", kRight);
                  },
                  "Play",
                  {0, 1}},
        PressCase{"TwoOfTheNameTheHigherCanvasIsOnTop",
                  [](PressWorld& w) {
                      auto high = w.ui.world.CreateObject("High");
                      // The first button goes on this canvas. Creation order alone would favour
                      // the second button, so a click on the first shows that the sorting order
                      // decides.
                      high->AddComponent<pw::Canvas>()->sortingOrder = 5;
                      w.Button("Play", kLeft, high);
                      w.Button("Play", kRight);
                  },
                  "Play",
                  {1, 0}},
        PressCase{"TwoOfTheNameTheCoveredOneIsPassedOver",
                  [](PressWorld& w) {
                      w.Button("Play", kLeft);
                      w.Button("Play", kRight);
                      // Hides the right-hand button, which would win as the later sibling, so the
                      // search has to go on to the left one.
                      w.ui.Panel("Cover", {400, 400}, kRight);
                  },
                  "Play",
                  {1, 0}},
        PressCase{"AnUnknownName", [](PressWorld& w) { w.Button("Play", kLeft); }, "Stop", {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the anchor at the parent's top-right corner and an offset of -80 on both axes, the centre
// lands 80 * 2/3 = 53.3 pixels in from each edge. That is about 0.958 of the width and 0.926 of
// the height, measured from the bottom left.
TEST(WidgetPressPoint, IsTheWidgetCentreInViewportFractions) {
    pwtest::UiTestWorld ui(1280, 720);
    ui.Element("Pause", {100, 100}, {-80, -80}, {}, {1.0f, 1.0f})
        ->gameObject()
        .AddComponent<pw::UiImage>();
    ui.Frame();
    std::string problem;
    const auto point = pw::WidgetPressPoint(ui.world, "Pause", &problem);
    // The point is dereferenced below, so a failed lookup ends the test here and prints the
    // reason.
    ASSERT_TRUE(point) << problem;
    // 80 reference units in from the top-right corner, on a canvas scaled
    // by 2/3 from 1920 x 1080.
    EXPECT_NEAR(point->x, (1280.0f - 80.0f * 2 / 3) / 1280.0f, 1e-5f);
    EXPECT_NEAR(point->y, (720.0f - 80.0f * 2 / 3) / 720.0f, 1e-5f);
}

}  // namespace
