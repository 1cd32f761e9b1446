/*
 * Translates between actions and their text names through one table, searched from the start in
 * both directions, so a name from the table leads back to its own action.
 */
#include "platform/input/action.hpp"

#include <array>
#include <utility>

namespace pw {
namespace {

constexpr std::array<std::pair<Action, std::string_view>, kActionCount> kActionNames{{
    {Action::Pull, "pull"},
    {Action::AimUp, "aim_up"},
    {Action::AimDown, "aim_down"},
    {Action::AimLeft, "aim_left"},
    {Action::AimRight, "aim_right"},
    {Action::View, "view"},
    {Action::Pause, "pause"},
    {Action::Back, "back"},
    {Action::FocusNext, "focus_next"},
    {Action::FocusPrev, "focus_prev"},
    {Action::FocusUp, "focus_up"},
    {Action::FocusDown, "focus_down"},
    {Action::FocusLeft, "focus_left"},
    {Action::FocusRight, "focus_right"},
    {Action::Press, "press"},
}};
// Press has the value 14, so the count must be 15. An action inserted before it without raising
// kActionCount stops the build.
static_assert(static_cast<std::size_t>(Action::Press) + 1 == kActionCount,
              "a name for every action");

}  // namespace

const char* ActionName(Action action) {
    for (const auto& [a, name] : kActionNames) {
        // The names are literals, so data() is NUL-terminated.
        if (a == action) return name.data();
    }
    return "unknown";
}

// The match is exact and case-sensitive: "Pull" gives none, and so does "unknown".
std::optional<Action> ActionFromName(std::string_view name) {
    for (const auto& [a, n] : kActionNames) {
        if (n == name) return a;
    }
    return std::nullopt;
}

}  // namespace pw
