#include "platform/input/input_event.hpp"

#include <array>
#include <utility>

namespace pw {
namespace {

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
}};
static_assert(static_cast<std::size_t>(Key::Space) + 1 == kKeyCount, "a name for every key");

}  // namespace

const char* KeyName(Key key) {
    for (const auto& [k, name] : kKeyNames) {
        // The names are literals, so data() is NUL-terminated.
        if (k == key) return name.data();
    }
    return "unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [k, n] : kKeyNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace pw
