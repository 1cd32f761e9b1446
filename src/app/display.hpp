#pragma once
// What the player sees and touches: the window with its GL renderer, or
// nothing at all in a headless run (the null renderer). It feeds the
// window's events to the world each frame (pointer, keys, typed text, focus,
// going to the background, resizing) and presents each rendered frame. A
// window's frame that would show the picture already on screen, or that
// nobody can see, is not drawn (FrameRest).

#include <memory>
#include <string>

#include "app/frame_rest.hpp"
#include "app/options.hpp"
#include "platform/core/world.hpp"

namespace pw {
class Input;
class Renderer;
class Window;
}  // namespace pw

namespace app {

class Display {
  public:
    // Headless: no window, a null renderer. Otherwise opens the window; null
    // with a message in `error` when it cannot.
    static std::unique_ptr<Display> Create(const Options& options, pw::World& world,
                                           std::string* error);
    ~Display();

    bool headless() const { return !window_; }
    // The window's swap pacing and display rate (false / 0 headless).
    bool vsync() const;
    void SetVsync(bool on);
    int refreshHz() const;
    // Minimised or hidden: frames still run (paused play) but nothing is drawn.
    bool minimised() const;
    // Whether the last frame was drawn and presented (always headless, where
    // the null renderer costs nothing).
    bool drewLastFrame() const { return drewLastFrame_; }
    // Resting on (the default): frames that would show nothing new are not drawn.
    void SetResting(bool on) { rest_.SetEnabled(on); }
    // Applies this frame's window events to the world's input; false once
    // the player closed the window.
    bool Pump(double frameStart);
    // The same, with the events put into `into` instead (a watched run's
    // viewer, whose hands are not the run's).
    bool Pump(double frameStart, pw::Input& into);
    // Writes the last frame as a PNG; false (logged) when there is none.
    bool SaveScreenshot(const std::string& path);
    // F11 and Alt+Enter: full screen on the window's display, or back to
    // the window's size before it.
    void ToggleFullScreen();
    // Turns F11 in this frame's input into ToggleFullScreen (after the
    // window's and a replay's events are in).
    void ApplyFullScreenKey();
    const pw::Renderer& renderer() const { return *renderer_; }
    pw::Renderer& renderer() { return *renderer_; }

  private:
    Display(pw::World& world, std::unique_ptr<pw::Window> window,
            std::unique_ptr<pw::Renderer> renderer);
    void Present();
    void RefreshScreen();

    pw::World& world_;
    std::unique_ptr<pw::Window> window_;
    std::unique_ptr<pw::Renderer> renderer_;
    bool open_ = true;
    FrameRest rest_;
    bool screenLost_ = true;  // exposed, resized or restored since the last frame
    bool drewLastFrame_ = true;
};

}  // namespace app
