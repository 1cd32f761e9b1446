#pragma once
// One input event from any source: the window, a replay file or a test.
//
// Pointer positions are fractions of the screen (0..1, origin bottom-left),
// so a replay plays the same on any window size. Times are seconds of
// unscaled time since the run began.
//
// Pad events (`pad button NAME down|up`, `pad axis NAME VALUE`, `pad added`,
// `pad removed`) come from the one game controller in use; a pad removed
// lets go of its buttons and axes without releasing them (nothing it held is
// thrown).
//
// Text (`text STRING` in a replay) is what the player typed, UTF-8, for the
// input field that has the focus; it changes no key or pointer state.
//
// A press (`press NAME` in a replay) names an interface widget instead of a
// point: the scripted input turns it into a pointer down and up at that
// widget's centre, found by the interface layer, so it never reaches the
// Input as it stands.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

// The keys the game reads. Escape is also the phone's Back key. Tab (with
// Shift held: backwards), the four arrows and Return move and press the
// interface's keyboard focus while a panel is open. The keys
// from Backspace on edit the text of a focused input field (with Ctrl:
// Ctrl+A selects all, Ctrl+C copies, Ctrl+V pastes); while a field has the
// focus the interface takes every key press but Ctrl's, Shift's
// and F11's, so none
// reaches the game.
enum class Key {
    Escape,
    R,
    A,
    F11,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Return,
    Tab,
    Ctrl,
    C,
    V,
    Up,
    Down,
    Shift,
    Space,
    // More keys a player may bind an action to (the Controls panel).
    B,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    S,
    T,
    U,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9
};
inline constexpr std::size_t kKeyCount = 51;

// A game controller's buttons, in the layout SDL's game-controller mappings
// give every pad (A at the bottom of the face buttons, B on its right).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};
inline constexpr std::size_t kPadButtonCount = 15;

// A game controller's axes. Sticks read -1..1 with +x right and +y up (as
// viewport coordinates); triggers read 0 (let go) to 1 (pressed fully).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr std::size_t kPadAxisCount = 6;

struct ViewportPoint {
    float x = 0, y = 0;

    bool operator==(const ViewportPoint&) const = default;
};

struct InputEvent {
    enum class Type { Down, Move, Up, Key, Press, Text, PadButton, PadAxis, PadAdded, PadRemoved };
    double time = 0;  // seconds of unscaled time since the run began
    Type type = Type::Move;
    ViewportPoint point;                  // Down / Move / Up
    pw::Key key = Key::Escape;            // Key
    bool pressed = false;                 // Key, PadButton: down (true) or up (false)
    pw::PadButton button = PadButton::A;  // PadButton
    pw::PadAxis axis = PadAxis::LeftX;    // PadAxis
    float value = 0;                      // PadAxis: -1..1
    std::string name{};                   // Press: the scene object name of the widget
    std::string text{};                   // Text: the typed text, UTF-8

    bool operator==(const InputEvent&) const = default;

    // Events as a device sends them, stamped later by whoever applies them.
    static InputEvent KeyChange(pw::Key key, bool down) {
        InputEvent e;
        e.type = Type::Key;
        e.key = key;
        e.pressed = down;
        return e;
    }
    static InputEvent PadButtonChange(pw::PadButton button, bool down) {
        InputEvent e;
        e.type = Type::PadButton;
        e.button = button;
        e.pressed = down;
        return e;
    }
    // A stick's or a trigger's value, -1..1 (triggers 0..1).
    static InputEvent PadAxisChange(pw::PadAxis axis, float value) {
        InputEvent e;
        e.type = Type::PadAxis;
        e.axis = axis;
        e.value = value;
        return e;
    }
};

// The key's name in replay files: "escape", "r", "a", "f11", "backspace",
// "delete", "left", "right", "home", "end", "return", "tab", "ctrl", "c",
// "v", "up", "down", "shift", "space", the other letters "b" ... "z" and the
// digits "0" ... "9" ("unknown" for a value outside the enum).
const char* KeyName(Key key);
// The inverse of KeyName; names are lower case only.
std::optional<Key> KeyFromName(std::string_view name);

// Pad names in replay files, as SDL's mapping strings name them: buttons
// "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
// "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright";
// axes "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
const char* PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);
const char* PadAxisName(PadAxis axis);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

}  // namespace pw
