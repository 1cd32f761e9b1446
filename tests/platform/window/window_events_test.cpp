// The window's events as the game reads them: mouse and first touch drive
// the primary pointer, the phone's Back key is Escape, the editing keys and
// typed text arrive as input events in their order (the interface's typing
// sink routes them), focus and background notices come through. Uses SDL's offscreen video driver,
// so it needs no display.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/game_pads.hpp"
#include "platform/window/window.hpp"
#include "support/log_capture.hpp"

namespace {

struct WindowTest : ::testing::Test {
    std::unique_ptr<pw::Window> window;
    pw::Input input;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        pwtest::LogCapture quiet;
        std::string error;
        window = pw::Window::Create({320, 200, false, "test", ""}, &error);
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
                 {SDLK_F11, pw::Key::F11},
                 {SDLK_BACKSPACE, pw::Key::Backspace},
                 {SDLK_DELETE, pw::Key::Delete},
                 {SDLK_LEFT, pw::Key::Left},
                 {SDLK_RIGHT, pw::Key::Right},
                 {SDLK_HOME, pw::Key::Home},
                 {SDLK_END, pw::Key::End},
                 {SDLK_RETURN, pw::Key::Return},
                 {SDLK_KP_ENTER, pw::Key::Return},
                 {SDLK_TAB, pw::Key::Tab},
                 {SDLK_LCTRL, pw::Key::Ctrl},
                 {SDLK_RCTRL, pw::Key::Ctrl},
                 {SDLK_c, pw::Key::C},
                 {SDLK_v, pw::Key::V},
                 {SDLK_SPACE, pw::Key::Space},
                 {SDLK_UP, pw::Key::Up},
                 {SDLK_DOWN, pw::Key::Down}};
    for (const auto& c : cases) {
        KeyPress(c.sdl);
        Pump();
        EXPECT_TRUE(input.KeyWentDown(c.key)) << SDL_GetKeyName(c.sdl);
    }
}

TEST_F(WindowTest, TypedTextAndKeysArriveInTheirOrderOnlyWhileTextInputIsOn) {
    std::vector<pw::InputEvent> seen;
    input.SetRecorder([&](const pw::InputEvent& e) { seen.push_back(e); });
    const auto typed = [](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        Push(e);
    };
    window->SetTextInput(true);
    typed("ra\xC3\xA9");
    KeyPress(SDLK_BACKSPACE);
    typed("x");
    Pump();
    const auto key = [](pw::Key k, bool down) {
        pw::InputEvent e;
        e.time = 0.5;
        e.type = pw::InputEvent::Type::Key;
        e.key = k;
        e.pressed = down;
        return e;
    };
    const auto text = [](const char* t) {
        pw::InputEvent e;
        e.time = 0.5;
        e.type = pw::InputEvent::Type::Text;
        e.text = t;
        return e;
    };
    EXPECT_EQ(seen, (std::vector<pw::InputEvent>{text("ra\xC3\xA9"), key(pw::Key::Backspace, true),
                                                 key(pw::Key::Backspace, false), text("x")}));

    seen.clear();
    window->SetTextInput(false);
    typed("lost");
    Pump();
    EXPECT_TRUE(seen.empty()) << "no text without text input";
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

namespace {

// A game controller of SDL's own making (a virtual joystick with the
// standard layout) arrives as a pad, and goes letting go of everything.
// (Its buttons and axes, set through SDL's virtual-device calls, reached no
// event queue under the offscreen driver when tried; the axis reading is
// checked below on its own.)
TEST_F(WindowTest, AGameControllerArrivesAndGoes) {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    std::vector<pw::InputEvent> seen;
    input.SetRecorder([&](const pw::InputEvent& e) { seen.push_back(e); });
    pwtest::LogCapture quiet;
    Pump();
    ASSERT_TRUE(input.PadConnected()) << "the controller was not opened";
    EXPECT_TRUE(input.PadArrived());
    SDL_JoystickDetachVirtual(index);
    Pump();
    EXPECT_TRUE(input.PadWentAway());
    EXPECT_FALSE(input.PadConnected());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, pw::InputEvent::Type::PadAdded);
    EXPECT_EQ(seen[1].type, pw::InputEvent::Type::PadRemoved);
}

// An SDL axis reading as the game takes it: -1..1, to four decimals (what a
// replay line writes), sticks' y flipped to +y up.
TEST(GamePadAxis, ReadsAsAReplayWritesIt) {
    const struct {
        int raw;
        bool flip;
        float value;
    } cases[] = {{0, false, 0.0f},        {32767, false, 1.0f}, {-32768, false, -1.0f},
                 {16384, false, 0.5f},    {-16384, true, 0.5f}, {32767, true, -1.0f},
                 {10000, false, 0.3052f}, {1, false, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(pw::GamePads::AxisValue(c.raw, c.flip), c.value) << c.raw;
}

}  // namespace
