#pragma once
// The game's window over SDL2: an OpenGL 3.3 core context, mouse and touch
// driving the primary pointer, the keys the game reads, game controllers
// (GamePads), full screen on F11
// and Alt+Enter, and the focus / background notices the game pauses on.
// Nothing of SDL shows through this header.

#include <functional>
#include <memory>
#include <string>

#include "platform/input/input.hpp"

namespace pw {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    std::string title = "Pellwick";
    // Extra game-controller mappings (SDL's text format), read if present.
    std::string padMappingsFile;
};

// What the window reports from one pump of its events.
struct WindowEvents {
    bool closeRequested = false;
    bool resized = false;
    bool exposed = false;  // the shown picture may be damaged: draw it again
    bool focusLost = false, focusGained = false;
    bool wentToBackground = false, cameToForeground = false;
};

class Window {
  public:
    // Opens the window with a current GL 3.3 core context; null with a
    // message in `error` when no display or no such context is available.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Applies this frame's mouse, touch and key events to `input`, stamped
    // with `frameStart` (the frame's start time, so a recording replays in
    // the same frames). Keys come as key events (a held key's repeats as
    // further presses), text typed while text input is on as text events;
    // the Input's typing sink gives them to a focused field.
    WindowEvents Pump(double frameStart, Input& input);

    void SwapBuffers();
    void SetFullScreen(bool fullScreen);
    void ToggleFullScreen() { SetFullScreen(!fullScreen_); }
    bool fullScreen() const { return fullScreen_; }
    // The window's typed-text mode (on while an input field is being edited).
    void SetTextInput(bool on);

    // Drawable size in pixels and pixels per window point.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    float pixelRatio() const { return pixelRatio_; }
    // Whether the swap waits for the display's refresh.
    bool vsync() const { return vsync_; }
    // Asks for the swap to wait for the refresh (or not); false when the
    // driver refuses, which leaves vsync off.
    bool SetVsync(bool on);
    // The refresh rate of the window's display in Hz; 0 when unknown.
    int refreshHz() const;
    // While minimised or hidden nothing is shown and play pauses.
    bool minimised() const { return minimised_; }

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void RefreshSize();

    std::unique_ptr<Impl> impl_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    float pixelRatio_ = 1.0f;
    bool fullScreen_ = false;
    bool vsync_ = false;
    bool textInput_ = false;
    bool minimised_ = false;
};

}  // namespace pw
