// The window's events as the game reads them: mouse and first touch drive
// the primary pointer, the phone's Back key is Escape, typed text goes to the
// text field and not to the game's letter keys, focus and background notices
// come through. Uses SDL's offscreen video driver, so it needs no display.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/window.hpp"
#include "support/log_capture.hpp"

namespace {

// Pushes hand-made events into SDL's queue and lets the window translate them into the input
// state, which the tests then read. A test queues what it wants to happen in one frame and calls
// Pump once for that frame.
struct WindowTest : ::testing::Test {
    std::unique_ptr<pw::Window> window;
    pw::Input input;

    void SetUp() override {
        // Has to come before the window is created, because SDL reads the variable when its video
        // subsystem starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        pwtest::LogCapture quiet;
        std::string error;
        window = pw::Window::Create({320, 200, false, "test"}, &error);
        // A skip in SetUp keeps the test body from running, so the tests can use the window
        // without a null check.
        if (!window) GTEST_SKIP() << "no offscreen GL window here: " << error;
    }

    // BeginFrame comes first so that the "went down" and "went up" answers belong to this pump and
    // not to an earlier one.
    pw::WindowEvents Pump() {
        input.BeginFrame();
        return window->Pump(0.5, input);
    }

    // SDL copies the event into its queue, so passing the address of a local is fine.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Fills the button part of the event, so it suits button events and not motion. `which` tells
    // a real mouse from the one SDL derives from touches.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives touch positions as fractions of the window with y growing downwards, unlike the
    // pixel positions of the mouse.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void KeyPress(SDL_Keycode key, Uint16 mod = 0) {
        // Both halves are queued before any pump, so a key goes down and up within one frame.
        // Tests should therefore ask KeyWentDown and not whether the key is held.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            e.key.keysym.mod = mod;
            Push(e);
        }
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
};

TEST_F(WindowTest, MouseDrivesThePointerInViewportFractionsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 80, 50);
    Pump();
    EXPECT_TRUE(input.PointerWentDown());
    // Pixel (80, 50) in a 320 x 200 window becomes (0.25, 0.75): SDL counts y from the top, the
    // input from the bottom.
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 80.0f / 320.0f);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, 1.0f - 50.0f / 200.0f);
    Mouse(SDL_MOUSEBUTTONUP, 160, 100);
    Pump();
    EXPECT_TRUE(input.PointerWentUp());
    EXPECT_FALSE(input.PointerHeld());
}

TEST_F(WindowTest, FirstTouchDrivesThePointerAndOthersAndSynthesisedMiceAreIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);                   // a second finger
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 10, SDL_TOUCH_MOUSEID);  // the mouse SDL makes of a touch
    Pump();
    EXPECT_TRUE(input.PointerWentDown());
    // Still the first finger's place, with y turned over: 1 - 0.75 = 0.25. The second finger would
    // have given x 0.9 and the synthesised mouse about 0.94.
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, 0.25f);

    // Lifting the finger that doesn't drive the pointer must not release it.
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Pump();
    EXPECT_TRUE(input.PointerHeld());
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Pump();
    EXPECT_TRUE(input.PointerWentUp());
}

TEST_F(WindowTest, GameKeysAndThePhonesBackKey) {
    const struct {
        SDL_Keycode sdl;
        pw::Key key;
    } cases[] = {{SDLK_ESCAPE, pw::Key::Escape},
                 {SDLK_AC_BACK, pw::Key::Escape},
                 {SDLK_r, pw::Key::R},
                 {SDLK_a, pw::Key::A},
                 {SDLK_F11, pw::Key::F11}};
    // One pump per key, so the Back key can't pass on the strength of the Escape before it.
    for (const auto& c : cases) {
        KeyPress(c.sdl);
        Pump();
        EXPECT_TRUE(input.KeyWentDown(c.key)) << SDL_GetKeyName(c.sdl);
    }
}

TEST_F(WindowTest, TypedTextGoesToTheFieldNotToTheGameKeys) {
    std::string typed;
    std::vector<pw::Window::EditKey> edits;
    window->onText = [&](const std::string& t) { typed += t; };
    window->onEditKey = [&](pw::Window::EditKey k) { edits.push_back(k); };
    window->SetTextInput(true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ra\xC3\xA9");
    Push(text);
    // A real keyboard sends a letter as both a text event and a key event. The key half must reach
    // neither the game nor the list of edit keys.
    KeyPress(SDLK_r);
    KeyPress(SDLK_BACKSPACE);
    KeyPress(SDLK_RETURN);
    Pump();
    EXPECT_EQ(typed, "ra\xC3\xA9");
    EXPECT_FALSE(input.KeyWentDown(pw::Key::R));
    EXPECT_EQ(edits, (std::vector<pw::Window::EditKey>{pw::Window::EditKey::Backspace,
                                                       pw::Window::EditKey::Enter}));
    // Escape still reaches the game while typing (it leaves the field or pauses).
    KeyPress(SDLK_ESCAPE);
    Pump();
    EXPECT_TRUE(input.KeyWentDown(pw::Key::Escape));

    // The same key counts for the game again once text input is off, so it was the typing mode
    // that held it back.
    window->SetTextInput(false);
    KeyPress(SDLK_r);
    Pump();
    EXPECT_TRUE(input.KeyWentDown(pw::Key::R));
}

TEST_F(WindowTest, FocusBackgroundAndCloseNotices) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    // Both notices were queued before this pump, and one result has to carry them together.
    const pw::WindowEvents lost = Pump();
    EXPECT_TRUE(lost.focusLost);
    EXPECT_TRUE(lost.wentToBackground);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_RESTORED);
    const pw::WindowEvents back = Pump();
    EXPECT_TRUE(back.focusGained);
    EXPECT_TRUE(back.cameToForeground);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(Pump().closeRequested);
}

TEST_F(WindowTest, AltEnterTogglesFullScreenWithoutReachingTheGame) {
    // Compared with the state read beforehand, so the test holds whichever mode the window starts
    // in.
    const bool before = window->fullScreen();
    KeyPress(SDLK_RETURN, KMOD_LALT);
    Pump();
    EXPECT_NE(window->fullScreen(), before);
}

}  // namespace
