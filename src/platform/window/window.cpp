/*
 * Opens the game's SDL window with its GL context and turns SDL's event queue into Input events
 * and window notices. Create builds everything in order (video subsystem, window, context, pads),
 * and a failure on the way lets ~Impl release what exists so far. Pump then drains the queue once
 * per call: mouse and finger share one pointer, keys pass through GameKey, and unclaimed events go
 * to the GamePads. Sizes, full screen, vsync and text mode are cached in the Window, so changes go
 * through its methods to keep the cache in step with SDL.
 */
#include "platform/window/window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "platform/device/library_output.hpp"
#include "platform/device/log.hpp"
#include "platform/window/game_pads.hpp"

namespace pw {

// Holds the SDL state out of the header. It can be destroyed half built, as happens when Create
// fails, so each handle is tested before its release.
struct Window::Impl {
    SDL_Window* window = nullptr;  // owned; released in ~Impl
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    // The touch finger that drives the pointer (the first one down).
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    // Set while the left button is held, so that a finger landing meanwhile does not press the
    // pointer a second time.
    bool mouseDown = false;
    // The window's size before full screen, restored on leaving it.
    int windowedWidth = 0, windowedHeight = 0;
    std::unique_ptr<GamePads> pads;

    ~Impl() {
        // The pads go first, while SDL is still up, and the context goes before the window it was
        // made for.
        pads.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    // Appends SDL's current error text, so it suits a failed SDL call. The message is copied
    // before `impl` is destroyed, whose clean-up makes further SDL calls.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->windowedWidth = options.width;
    impl->windowedHeight = options.height;
    // The phone's Back key arrives as a key; touches should not also move the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Back then arrives as SDLK_AC_BACK, which GameKey treats as Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    {
        // Probing video drivers prints to stderr (a missing XDG_RUNTIME_DIR,
        // an absent Wayland); that belongs in the log file.
        LibraryOutputCapture quiet("video library");
        // Recorded at once, so that every later failure return shuts the subsystems down through
        // ~Impl.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) impl->sdlStarted = true;
    }
    if (!impl->sdlStarted) return fail("no display");
    // With no display SDL falls back to drivers that show nothing; a player
    // asking for a window must hear that instead (tests ask for them by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    // The presence of the variable is what counts here, not whether its value matches the driver
    // in use. The message is written by hand because no SDL call has failed at this point.
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        if (error)
            *error = "no display (SDL found only its \"" + std::string(driver) + "\" driver)";
        return nullptr;
    }

    // These must be set before SDL_CreateWindow, since the window's pixel format and the context
    // are chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // With high DPI allowed, the drawable can have more pixels than the window has points, which
    // is why RefreshSize asks for both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    {
        LibraryOutputCapture quiet("video library");
        impl->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        // Tried only with a window, so the checks below can tell a missing window from a missing
        // context.
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
    }
    if (!impl->window) return fail("cannot open a window");
    if (!impl->context) return fail("no OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(impl->window, impl->context) != 0)
        return fail("cannot use the GL context");

    // The constructor is private, so std::make_unique cannot call it. From here on the Window owns
    // the SDL handles.
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    window->fullScreen_ = options.fullScreen;
    // The swap interval belongs to the current context, so this must come after
    // SDL_GL_MakeCurrent.
    window->SetVsync(true);
    window->RefreshSize();
    // glGetString needs a current context and can return null, hence the "?" in the log line.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("window ") + std::to_string(window->drawableWidth_) + "x" +
              std::to_string(window->drawableHeight_) + ", OpenGL " + (version ? version : "?") +
              " on " + (renderer ? renderer : "?") + (window->vsync_ ? ", vsync" : ", no vsync"));
    // SDL can start with text input on. Stopping it makes SDL agree with `textInput_`, which
    // starts false and which SetTextInput trusts when it skips a call.
    SDL_StopTextInput();
    // Pump uses `pads` without a null check, so it must be set before the window is handed out.
    window->impl_->pads = std::make_unique<GamePads>(options.padMappingsFile);
    return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete; the unique_ptr could not delete it from the header.
Window::~Window() = default;

void Window::RefreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    drawableWidth_ = pw;
    drawableHeight_ = ph;
    // A window 1280 points wide with a drawable of 2560 pixels gives 2. A width of zero gives 1
    // rather than a division by zero.
    pixelRatio_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

bool Window::SetVsync(bool on) {
    // SDL returns 0 on success. When vsync is asked for and refused, `vsync_` becomes false,
    // differs from `on`, and the result is false.
    vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
    return vsync_ == on;
}

int Window::refreshHz() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    // A window on no known display, a failed query and a rate SDL leaves unspecified all end as 0.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::SetFullScreen(bool fullScreen) {
    // Beyond saving a call, this protects the saved size: entering full screen twice would
    // overwrite it with the full-screen size.
    if (fullScreen == fullScreen_) return;
    // Read before the switch, while the window still has its own size. A window opened in full
    // screen keeps the size from its options instead.
    if (fullScreen) SDL_GetWindowSize(impl_->window, &impl_->windowedWidth, &impl_->windowedHeight);
    if (SDL_SetWindowFullscreen(impl_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        // `fullScreen_` stays as it was, so the next toggle tries the same change again.
        Log::Error(std::string("cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullScreen_ = fullScreen;
    // Not every window manager (or none, under Xvfb) gives the old size
    // back by itself.
    if (!fullScreen && impl_->windowedWidth > 0 && impl_->windowedHeight > 0)
        SDL_SetWindowSize(impl_->window, impl_->windowedWidth, impl_->windowedHeight);
    // Brings the drawable size up to date now, without waiting for the resize event in a later
    // Pump.
    RefreshSize();
}

void Window::SetTextInput(bool on) {
    // Lets a caller repeat the same state without restarting SDL's text input.
    if (on == textInput_) return;
    textInput_ = on;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

namespace {

// Works on key codes, which follow the keyboard layout, not on physical positions. Empty means the
// game has no use for the key, and Pump drops it.
std::optional<Key> GameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's Back key
            return Key::Escape;
        case SDLK_r:
            return Key::R;
        case SDLK_a:
            return Key::A;
        case SDLK_F11:
            return Key::F11;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_SPACE:
            return Key::Space;
        default:
            break;
    }
    // The other letters and the digits, for actions bound to them: their
    // names are the characters themselves.
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) {
        // SDL's codes for letters and digits are their ASCII values, the letters in lower case:
        // SDLK_w is 119 and becomes the name "w".
        const char name[2] = {static_cast<char>(code), '\0'};
        return KeyFromName(name);
    }
    return std::nullopt;
}

}  // namespace

// Events reach the Input in queue order, while the window notices are gathered as flags, so
// several of one kind in a pump count as one.
WindowEvents Window::Pump(double frameStart, Input& input) {
    WindowEvents events;
    auto pointer = [&](InputEvent::Type type, float x, float y) {
        InputEvent e;
        e.time = frameStart;
        e.type = type;
        e.point = {x, y};
        input.Apply(e);
    };
    // Mouse positions are in window points from the top left, so they are divided by the window's
    // size, not the drawable's. In a 1280x720 window, (320, 180) gives (0.25, 0.75).
    auto fromWindow = [&](int x, int y) {
        int w = 1, h = 1;
        SDL_GetWindowSize(impl_->window, &w, &h);
        return ViewportPoint{static_cast<float>(x) / std::max(w, 1),
                             1.0f - static_cast<float>(y) / std::max(h, 1)};
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                events.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // One resize can raise both events; handling it twice merely reads the same
                    // sizes again.
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshSize();
                        events.resized = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        events.focusLost = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        events.focusGained = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        events.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // Minimising and hiding can both be reported for one change. Testing
                        // `minimised_` first raises the notice on the first of them, and the
                        // restoring case below mirrors this.
                        if (!minimised_) events.wentToBackground = true;
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised_) events.cameToForeground = true;
                        minimised_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                events.wentToBackground = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                events.cameToForeground = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Mouse events that SDL makes up from touches are skipped, as the finger cases
                // below already handle the touch.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                impl_->mouseDown = down;
                const ViewportPoint p = fromWindow(ev.button.x, ev.button.y);
                pointer(down ? InputEvent::Type::Down : InputEvent::Type::Up, p.x, p.y);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                // Sent whether or not a button is held, so the pointer also follows a hovering
                // mouse.
                const ViewportPoint p = fromWindow(ev.motion.x, ev.motion.y);
                pointer(InputEvent::Type::Move, p.x, p.y);
                break;
            }
            case SDL_FINGERDOWN:
                // Further fingers are ignored while the first is down, or while the mouse button
                // is.
                if (impl_->fingerDown || impl_->mouseDown) break;
                impl_->fingerDown = true;
                impl_->finger = ev.tfinger.fingerId;
                // Finger positions are already fractions of the window, so only y needs turning:
                // 0.2 from the top becomes 0.8 from the bottom.
                pointer(InputEvent::Type::Down, ev.tfinger.x, 1.0f - ev.tfinger.y);
                break;
            case SDL_FINGERMOTION:
                if (impl_->fingerDown && ev.tfinger.fingerId == impl_->finger) {
                    pointer(InputEvent::Type::Move, ev.tfinger.x, 1.0f - ev.tfinger.y);
                }
                break;
            case SDL_FINGERUP:
                // Lifting another finger changes nothing. After the driving finger lifts, one
                // still resting on the screen does not take over; the pointer waits for a new
                // touch.
                if (impl_->fingerDown && ev.tfinger.fingerId == impl_->finger) {
                    impl_->fingerDown = false;
                    pointer(InputEvent::Type::Up, ev.tfinger.x, 1.0f - ev.tfinger.y);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = ev.type == SDL_KEYDOWN;
                // This press is used up here and does not reach the Input as Return. F11, by
                // contrast, is passed on as an ordinary key.
                if (down && ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)) {
                    ToggleFullScreen();
                    break;
                }
                if (const auto key = GameKey(ev.key.keysym.sym)) {
                    InputEvent e;
                    e.time = frameStart;
                    e.type = InputEvent::Type::Key;
                    e.key = *key;
                    e.pressed = down;
                    input.Apply(e);
                }
                break;
            }
            case SDL_TEXTINPUT:
                // Text still queued from before the mode was switched off is dropped here.
                if (textInput_ && ev.text.text[0] != '\0') {
                    InputEvent e;
                    e.time = frameStart;
                    e.type = InputEvent::Type::Text;
                    e.text = ev.text.text;
                    input.Apply(e);
                }
                break;
            default:
                // Handle returns false for events that are not a controller's, and those are
                // simply let go.
                impl_->pads->Handle(ev, frameStart, input);
                break;
        }
    }
    return events;
}

}  // namespace pw
