/*
 * Joins a window and its GL renderer, or a null renderer alone, to the world's frame. Create
 * builds the pair, and the constructor hangs Present on the world as its render callback. Pump
 * then brings the window's events in, and Present asks FrameRest whether the frame is worth
 * drawing. screenLost_ carries news from Pump to Present, so events pumped after a frame was
 * presented count for the next one. A null window_ is what marks a headless run.
 */
#include "app/display.hpp"

#include "persistence/preference_keys.hpp"
#include "platform/core/screen.hpp"
#include "platform/device/log.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/graphics_settings.hpp"
#include "platform/render/null_renderer.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text_input_events.hpp"
#include "platform/window/window.hpp"

namespace app {

std::unique_ptr<Display> Display::Create(const Options& options, pw::World& world,
                                         std::string* error) {
    if (options.headless) {
        // Headless runs lay out and project for the window they would open.
        pw::Screen& screen = world.Service<pw::Screen>();
        screen.width = options.windowWidth;
        screen.height = options.windowHeight;
        return std::unique_ptr<Display>(
            new Display(world, nullptr, std::make_unique<pw::NullRenderer>()));
    }
    pw::WindowOptions wanted;
    wanted.width = options.windowWidth;
    wanted.height = options.windowHeight;
    wanted.fullScreen = options.fullScreen;
    wanted.padMappingsFile = pw::DataPath(world.dataFolder(), "gamecontrollerdb.txt");
    std::string why;
    // The window comes before the renderer because GL calls need a context to work in. If the
    // renderer then fails, returning destroys the window again.
    auto window = pw::Window::Create(wanted, &why);
    if (!window) {
        if (error) *error = why;
        return nullptr;
    }
    auto renderer = pw::GlRenderer::Create();
    if (!renderer) {
        if (error) *error = "the display offers no OpenGL 3.3 core renderer";
        return nullptr;
    }
    auto display =
        std::unique_ptr<Display>(new Display(world, std::move(window), std::move(renderer)));
    // The settings panel's graphics quality, which only the renderer reads;
    // the frame period it budgets for is the one the loop is paced at.
    auto& graphics = world.Service<pw::GraphicsSettings>();
    graphics.quality = pw::QualityFromIndex(world.prefs().GetInt(PrefKeys::Graphics));
    // A positive --fps wins: 144 on a 60 Hz display gives 1/144 s. With --fps 0 or none the
    // display's rate is used, and an unreported rate (0) counts as 60, so the division is never by
    // zero.
    const int hz = options.fps && *options.fps > 0 ? *options.fps : display->refreshHz();
    graphics.framePeriod = 1.0 / (hz > 0 ? hz : 60);
    return display;
}

Display::Display(pw::World& world, std::unique_ptr<pw::Window> window,
                 std::unique_ptr<pw::Renderer> renderer)
    : world_(world), window_(std::move(window)), renderer_(std::move(renderer)) {
    // The callback holds a bare `this`, so the destructor has to take it back, and the world must
    // outlive the Display.
    world_.SetRenderer([this] { Present(); });
    if (!window_) return;
    RefreshScreen();
}

Display::~Display() {
    world_.SetRenderer({});
}

bool Display::vsync() const {
    return window_ && window_->vsync();
}
void Display::SetVsync(bool on) {
    if (window_) window_->SetVsync(on);
}
int Display::refreshHz() const {
    return window_ ? window_->refreshHz() : 0;
}
bool Display::minimised() const {
    return window_ && window_->minimised();
}

// Reads window_ without a test, so callers must have ruled out a headless run first.
void Display::RefreshScreen() {
    pw::Screen& screen = world_.Service<pw::Screen>();
    screen.width = window_->drawableWidth();
    screen.height = window_->drawableHeight();
    screen.pixelRatio = window_->pixelRatio();
    screen.fullScreen = window_->fullScreen();
}

bool Display::Pump(double frameStart) {
    return Pump(frameStart, world_.input());
}

bool Display::Pump(double frameStart, pw::Input& input) {
    if (!window_) return true;
    const pw::WindowEvents events = window_->Pump(frameStart, input);
    // open_ is never set again: once a close is requested, each later Pump returns false too.
    if (events.closeRequested) open_ = false;
    if (events.exposed || events.resized || events.cameToForeground) screenLost_ = true;
    // The new size is stored before the focus and pause handlers run, so they don't see the old
    // one.
    RefreshScreen();
    if (events.focusLost) world_.DispatchFocusChanged(false);
    if (events.focusGained) world_.DispatchFocusChanged(true);
    if (events.wentToBackground) world_.DispatchPauseChanged(true);
    if (events.cameToForeground) world_.DispatchPauseChanged(false);
    window_->SetTextInput(world_.Service<pw::TextInputEvents>().wantsTextInput());
    return open_;
}

void Display::Present() {
    if (!window_) {
        renderer_->Render(world_);
        return;
    }
    const RestSignals signals{minimised(), screenLost_};
    // Cleared even if this frame is not drawn, because FrameRest remembers the loss itself until
    // Drawn().
    screenLost_ = false;
    drewLastFrame_ = rest_.ShouldDraw(world_, signals);
    if (!drewLastFrame_) return;
    renderer_->Render(world_);
    window_->SwapBuffers();
    // Only after the swap: Drawn() keeps this picture as the one on screen, which later frames are
    // compared with.
    rest_.Drawn();
}

void Display::ToggleFullScreen() {
    if (!window_) return;
    window_->ToggleFullScreen();
    RefreshScreen();
}

void Display::ApplyFullScreenKey() {
    if (world_.input().KeyWentDown(pw::Key::F11)) ToggleFullScreen();
}

bool Display::SaveScreenshot(const std::string& path) {
    if (!window_) {
        pw::Log::Error("--screenshot needs a window; a headless run draws nothing");
        return false;
    }
    // Draw the last frame's state again and read it before any swap: what a
    // swapped-out back buffer holds is undefined.
    renderer_->Render(world_);
    // There is no swap and no Drawn() here, so the screen and FrameRest's record of it still
    // agree.
    return renderer_->SaveScreenshot(path);
}

}  // namespace app
