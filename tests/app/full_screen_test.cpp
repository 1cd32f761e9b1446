// Full screen in a real window, run by CTest under an Xvfb screen whose size
// it names in PW_TEST_SCREEN ("1280x720"; skipped without it): from a
// 1024 x 600 window, F11 gives a picture that fills the screen, drawn into a
// viewport of the new size with the interface laid out for it, and a second
// F11 restores the window, twice over. A window squeezed to a single pixel
// still draws, with finite projections.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/display.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_layout.hpp"
#include "support/log_capture.hpp"

namespace {

constexpr int kWindowWidth = 1024, kWindowHeight = 600;
// The widget sits this many reference units in from the top-right corner.
constexpr float kMargin = 20.0f;

struct FullScreen : ::testing::Test {
    pw::World world;
    std::unique_ptr<app::Display> display;
    pw::Ref<pw::RectTransform> corner;
    pw::Ref<pw::Camera> lens;
    std::vector<pw::InputEvent> queued;
    int screenWidth = 0, screenHeight = 0;

    void SetUp() override {
        const char* screen = std::getenv("PW_TEST_SCREEN");
        if (!screen || std::sscanf(screen, "%dx%d", &screenWidth, &screenHeight) != 2)
            GTEST_SKIP() << "PW_TEST_SCREEN names no screen size (CTest runs this under Xvfb)";
        app::Options options;
        options.windowWidth = kWindowWidth;
        options.windowHeight = kWindowHeight;
        std::string error;
        {
            pwtest::LogCapture quiet;
            display = app::Display::Create(options, world, &error);
        }
        if (!display) GTEST_SKIP() << "no window: " << error;
        // As the runner feeds a frame: the window's events, then a replay's
        // (here the F11 presses the test queues), then the full-screen key.
        world.SetInputFeeder([this](double t, pw::Input& input) {
            display->Pump(t);
            for (const pw::InputEvent& e : queued)
                input.Apply(e);
            queued.clear();
            display->ApplyFullScreenKey();
        });

        auto canvas = world.CreateObject("Canvas");
        canvas->AddComponent<pw::Canvas>();
        canvas->AddComponent<pw::RectTransform>();
        corner = world.CreateObject("Corner", canvas)->AddComponent<pw::RectTransform>();
        corner->pivot = {1.0f, 1.0f};
        corner->Pin({1.0f, 1.0f}, {200, 80}, {-kMargin, -kMargin});
        corner->gameObject().AddComponent<pw::UiImage>();
        auto camera = world.CreateObject("Main Camera");
        camera->SetTag(pw::Camera::kMainCameraTag);
        lens = camera->AddComponent<pw::Camera>();
    }

    void PressF11() {
        pw::InputEvent down;
        down.type = pw::InputEvent::Type::Key;
        down.key = pw::Key::F11;
        down.pressed = true;
        pw::InputEvent up = down;
        up.pressed = false;
        queued = {down};
        world.Frame(1.0 / 60.0);
        queued = {up};
        world.Frame(1.0 / 60.0);
    }

    // Runs frames until the window system has settled on a size (a full
    // screen switch takes effect a few events later on X11).
    void Settle() {
        int last = -1, steady = 0;
        for (int i = 0; i < 200 && steady < 10; ++i) {
            world.Frame(1.0 / 60.0);
            const pw::Screen& s = world.Service<pw::Screen>();
            steady = s.width * 100000 + s.height == last ? steady + 1 : 0;
            last = s.width * 100000 + s.height;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void ExpectDrawnAt(int width, int height, const char* when) {
        const pw::Screen& screen = world.Service<pw::Screen>();
        EXPECT_EQ(screen.width, width) << when;
        EXPECT_EQ(screen.height, height) << when;
        const pw::Renderer::Stats& drawn = display->renderer().stats();
        EXPECT_EQ(drawn.viewportWidth, width) << when;
        EXPECT_EQ(drawn.viewportHeight, height) << when;
        // The corner widget's top-right corner lies the margin (in canvas
        // units) in from the screen's corner, whatever the size.
        const pw::ElementFrame f = pw::UiLayout::FrameOf(corner->gameObject());
        const pw::Vector2 topRight = f.toScreen.Apply(
            {f.localRect.x + f.localRect.width, f.localRect.y + f.localRect.height});
        EXPECT_NEAR(topRight.x, width - kMargin * f.canvasScale, 0.5f) << when;
        EXPECT_NEAR(topRight.y, height - kMargin * f.canvasScale, 0.5f) << when;
    }
};

TEST_F(FullScreen, FillsTheScreenAndGivesTheWindowBackTwice) {
    Settle();
    ExpectDrawnAt(kWindowWidth, kWindowHeight, "at start");
    for (int round = 0; round < 2; ++round) {
        PressF11();
        Settle();
        EXPECT_TRUE(world.Service<pw::Screen>().fullScreen);
        ExpectDrawnAt(screenWidth, screenHeight,
                      round == 0 ? "first full screen" : "second full screen");
        PressF11();
        Settle();
        EXPECT_FALSE(world.Service<pw::Screen>().fullScreen);
        ExpectDrawnAt(kWindowWidth, kWindowHeight, round == 0 ? "first return" : "second return");
    }
}

TEST_F(FullScreen, AOnePixelWindowStillDrawsWithFiniteProjections) {
    Settle();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1, 1);
    Settle();
    const pw::Screen& screen = world.Service<pw::Screen>();
    ASSERT_GE(screen.width, 1);
    ASSERT_GE(screen.height, 1);
    EXPECT_LE(screen.width * screen.height, 4) << screen.width << "x" << screen.height;
    EXPECT_EQ(display->renderer().stats().viewportWidth, screen.width);
    for (const bool orthographic : {false, true}) {
        lens->orthographic = orthographic;
        const pw::Vector3 seen = lens->WorldToViewportPoint({1, 2, 10});
        EXPECT_TRUE(std::isfinite(seen.x) && std::isfinite(seen.y) && std::isfinite(seen.z))
            << (orthographic ? "orthographic" : "perspective");
        world.Frame(1.0 / 60.0);
    }
    // And back to a proper size.
    SDL_SetWindowSize(window, kWindowWidth, kWindowHeight);
    Settle();
    ExpectDrawnAt(kWindowWidth, kWindowHeight, "after the squeeze");
}

}  // namespace
