/*
 * Translates keys, pad buttons and pad axes to and from the words that replay files use for them.
 * Each kind has one constant table that serves both directions, so what the replay writer prints
 * for a listed value is what the replay parser reads back. The public functions only pick the
 * table; NameIn searches it by value and ValueIn by name. Nothing here changes at run time, so
 * calls may come in any order.
 */
#include "platform/input/input_event.hpp"

#include <array>
#include <utility>

namespace pw {
namespace {

// Both lookups search by the stored value, so row order is free. Every key needs its own row: a
// surplus row does not compile, but a lacking one is filled with Key::Escape and an empty name,
// which an empty search text would then match.
constexpr std::array<std::pair<Key, std::string_view>, kKeyCount> kKeyNames{{
    {Key::Escape, "escape"},
    {Key::R, "r"},
    {Key::A, "a"},
    {Key::F11, "f11"},
    {Key::Backspace, "backspace"},
    {Key::Delete, "delete"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Home, "home"},
    {Key::End, "end"},
    {Key::Return, "return"},
    {Key::Tab, "tab"},
    {Key::Ctrl, "ctrl"},
    {Key::C, "c"},
    {Key::V, "v"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Shift, "shift"},
    {Key::Space, "space"},
    {Key::B, "b"},
    {Key::D, "d"},
    {Key::E, "e"},
    {Key::F, "f"},
    {Key::G, "g"},
    {Key::H, "h"},
    {Key::I, "i"},
    {Key::J, "j"},
    {Key::K, "k"},
    {Key::L, "l"},
    {Key::M, "m"},
    {Key::N, "n"},
    {Key::O, "o"},
    {Key::P, "p"},
    {Key::Q, "q"},
    {Key::S, "s"},
    {Key::T, "t"},
    {Key::U, "u"},
    {Key::W, "w"},
    {Key::X, "x"},
    {Key::Y, "y"},
    {Key::Z, "z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
}};
// Ties the count to the last enumerator: Num9 is 50, so the count must be 51. A key added after
// Num9 must take its place here.
static_assert(static_cast<std::size_t>(Key::Num9) + 1 == kKeyCount, "a name for every key");

// Names need to be unique only within one table: "a" is also a key, but `pad button a down` and
// `key a down` search different tables.
constexpr std::array<std::pair<PadButton, std::string_view>, kPadButtonCount> kPadButtonNames{{
    {PadButton::A, "a"},
    {PadButton::B, "b"},
    {PadButton::X, "x"},
    {PadButton::Y, "y"},
    {PadButton::Back, "back"},
    {PadButton::Guide, "guide"},
    {PadButton::Start, "start"},
    {PadButton::LeftStick, "leftstick"},
    {PadButton::RightStick, "rightstick"},
    {PadButton::LeftShoulder, "leftshoulder"},
    {PadButton::RightShoulder, "rightshoulder"},
    {PadButton::DpadUp, "dpup"},
    {PadButton::DpadDown, "dpdown"},
    {PadButton::DpadLeft, "dpleft"},
    {PadButton::DpadRight, "dpright"},
}};
static_assert(static_cast<std::size_t>(PadButton::DpadRight) + 1 == kPadButtonCount,
              "a name for every pad button");

constexpr std::array<std::pair<PadAxis, std::string_view>, kPadAxisCount> kPadAxisNames{{
    {PadAxis::LeftX, "leftx"},
    {PadAxis::LeftY, "lefty"},
    {PadAxis::RightX, "rightx"},
    {PadAxis::RightY, "righty"},
    {PadAxis::LeftTrigger, "lefttrigger"},
    {PadAxis::RightTrigger, "righttrigger"},
}};
static_assert(static_cast<std::size_t>(PadAxis::RightTrigger) + 1 == kPadAxisCount,
              "a name for every pad axis");

// The name of `value` in a table of literals (so data() is NUL-terminated).
template <typename T, std::size_t N>
const char* NameIn(const std::array<std::pair<T, std::string_view>, N>& table, T value) {
    for (const auto& [v, name] : table) {
        if (v == value) return name.data();
    }
    // No table holds this word, so a replay line written with it is refused when parsed.
    return "unknown";
}

template <typename T, std::size_t N>
std::optional<T> ValueIn(const std::array<std::pair<T, std::string_view>, N>& table,
                         std::string_view name) {
    for (const auto& [v, n] : table) {
        // Compares whole names, case included: "dpup" matches, "dp" and "DpUp" do not. The view's
        // length bounds the comparison, so a field cut from the middle of a replay line needs no
        // terminator.
        if (n == name) return v;
    }
    return std::nullopt;
}

}  // namespace

// The pointer refers to a string literal: it stays valid for the whole run and the caller must not
// free it.
const char* KeyName(Key key) {
    return NameIn(kKeyNames, key);
}

std::optional<Key> KeyFromName(std::string_view name) {
    return ValueIn(kKeyNames, name);
}

const char* PadButtonName(PadButton button) {
    return NameIn(kPadButtonNames, button);
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return ValueIn(kPadButtonNames, name);
}

const char* PadAxisName(PadAxis axis) {
    return NameIn(kPadAxisNames, axis);
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    return ValueIn(kPadAxisNames, name);
}

}  // namespace pw
