#pragma once
// A world with one canvas on a screen of a chosen size, and a pointer driven
// in screen pixels, for the interface tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_event.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_system.hpp"

namespace pwtest {

class UiTestWorld {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit UiTestWorld(int width = 1920, int height = 1080) {
        pw::Screen& screen = world.Service<pw::Screen>();
        screen.width = width;
        screen.height = height;
        world.SetInputFeeder([this](double, pw::Input& input) {
            for (const pw::InputEvent& e : queued)
                input.Apply(e);
            queued.clear();
        });
        // What a renderer does with the interface each frame, short of drawing.
        world.SetRenderer([this] { world.Service<pw::DrawList2D>().Refresh(); });
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<pw::Canvas>();
        canvasObject->AddComponent<pw::RectTransform>();
    }

    // A child element with a RectTransform: pinned at `anchor` of its parent
    // (centre by default) with that size, pivot in the middle.
    pw::Ref<pw::RectTransform> Element(const std::string& name, pw::Vector2 size,
                                       pw::Vector2 position = {},
                                       pw::Ref<pw::SceneObject> parent = {},
                                       pw::Vector2 anchor = {0.5f, 0.5f}) {
        auto object = world.CreateObject(name, parent ? parent : canvasObject);
        auto rect = object->AddComponent<pw::RectTransform>();
        rect->Pin(anchor, size, position);
        return rect;
    }
    // An element with a plain-colour picture on it.
    pw::Ref<pw::UiImage> Panel(const std::string& name, pw::Vector2 size, pw::Vector2 position = {},
                               pw::Ref<pw::SceneObject> parent = {}) {
        auto rect = Element(name, size, position, parent);
        return rect->gameObject().AddComponent<pw::UiImage>();
    }

    void Frame() { world.Frame(kFrameSeconds); }

    // ---- The pointer, in screen pixels -------------------------------------
    void Down(pw::Vector2 p) { Queue(pw::InputEvent::Type::Down, p); }
    void Move(pw::Vector2 p) { Queue(pw::InputEvent::Type::Move, p); }
    void Up(pw::Vector2 p) { Queue(pw::InputEvent::Type::Up, p); }
    // Press, then release a frame later.
    void Click(pw::Vector2 at) { Drag(at, at); }
    void Drag(pw::Vector2 from, pw::Vector2 to) {
        Down(from);
        Frame();
        Move(to);
        Up(to);
        Frame();
    }
    // What the game is told: moves the pointer there and asks the input.
    bool OverInterface(pw::Vector2 p) {
        Move(p);
        Frame();
        return world.input().PointerOverInterface();
    }

    pw::UiSystem& ui() { return world.Service<pw::UiSystem>(); }
    pw::DrawList2D& drawList() { return world.Service<pw::DrawList2D>(); }

    pw::World world;
    pw::Ref<pw::SceneObject> canvasObject;
    pw::Ref<pw::Canvas> canvas;
    std::vector<pw::InputEvent> queued;

  private:
    void Queue(pw::InputEvent::Type type, pw::Vector2 p) {
        const pw::Screen& screen = world.Service<pw::Screen>();
        pw::InputEvent e;
        e.type = type;
        e.point = {p.x / screen.width, p.y / screen.height};
        queued.push_back(e);
    }
};

// A 200 x 100 button in the middle of the screen that counts its clicks.
struct ButtonFixture : ::testing::Test {
    UiTestWorld ui;
    pw::Ref<pw::UiImage> image = ui.Panel("button", {200, 100});
    pw::Ref<pw::Button> button = image->gameObject().AddComponent<pw::Button>();
    int clicks = 0;

    void SetUp() override {
        button->onClick.push_back([this] { ++clicks; });
        ui.Frame();
    }
};

}  // namespace pwtest
