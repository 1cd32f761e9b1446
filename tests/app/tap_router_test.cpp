// A press on a scene object (not over the interface) reaches its tap hook;
// a press beside it, or one over a button, does not.

#include "app/tap_router.hpp"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_image.hpp"

namespace {

// Counts the taps that reach one scene object, so a test can tell a routed press from a swallowed
// one by reading a number.
struct TapCounter : pw::Component {
    int taps = 0;
    void OnTap() override { ++taps; }
};

struct TapTest : ::testing::Test {
    pw::World world;
    pw::Ref<TapCounter> bottle;
    std::vector<pw::InputEvent> pending;

    TapTest() {
        auto camera = world.CreateObject("Main Camera");
        camera->SetTag(pw::Camera::kMainCameraTag);
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<pw::Camera>();
        auto target = world.CreateObject("Bottle");
        target->AddComponent<pw::BoxCollider>();
        bottle = target->AddComponent<TapCounter>();
        // Runs within a frame's input step: RouteTap comes after the queued events are applied, so
        // it sees this frame's press, and clearing the queue keeps an event from being applied
        // again next frame.
        world.SetInputFeeder([this](double, pw::Input& input) {
            for (const auto& e : pending)
                input.Apply(e);
            pending.clear();
            app::RouteTap(world);
        });
    }

    // Takes viewport fractions, and gives down and up a frame each so that the next call starts
    // from a released pointer.
    void Press(float x, float y) {
        pending.push_back({0, pw::InputEvent::Type::Down, {x, y}});
        world.Frame(0.02);
        pending.push_back({0, pw::InputEvent::Type::Up, {x, y}});
        world.Frame(0.02);
    }
};

TEST_F(TapTest, PressOnTheObjectTapsItAndBesideItDoesNot) {
    Press(0.5f, 0.5f);
    EXPECT_EQ(bottle->taps, 1);
    Press(0.9f, 0.9f);
    // The count is cumulative: still 1 means the second press added nothing.
    EXPECT_EQ(bottle->taps, 1);
}

TEST_F(TapTest, PressOverTheInterfaceNeverReachesTheScene) {
    auto canvas = world.CreateObject("Canvas");
    canvas->AddComponent<pw::Canvas>();
    canvas->AddComponent<pw::RectTransform>();
    auto button = world.CreateObject("Button", canvas);
    // Centred on the very point that taps the bottle in the test above, so the button alone
    // accounts for the zero.
    button->AddComponent<pw::RectTransform>()->Pin({0.5f, 0.5f}, {300, 300});
    button->AddComponent<pw::UiImage>();
    button->AddComponent<pw::Button>();
    world.Frame(0.02);
    Press(0.5f, 0.5f);
    EXPECT_EQ(bottle->taps, 0);
}

}  // namespace
