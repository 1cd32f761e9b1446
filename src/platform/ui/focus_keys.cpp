#include "platform/ui/focus_keys.hpp"

#include <utility>

#include "platform/input/input.hpp"

namespace pw {
namespace {

constexpr Key kFocusKeys[] = {Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right, Key::Return};

}  // namespace

std::vector<Action> FocusActionsFromKeys(const Input& input) {
    std::vector<Action> moves;
    if (input.KeyWentDown(Key::Tab))
        moves.push_back(input.KeyHeld(Key::Shift) ? Action::FocusPrev : Action::FocusNext);
    const std::pair<Key, Action> arrows[] = {{Key::Up, Action::FocusUp},
                                             {Key::Down, Action::FocusDown},
                                             {Key::Left, Action::FocusLeft},
                                             {Key::Right, Action::FocusRight}};
    for (const auto& [key, move] : arrows) {
        if (input.KeyWentDown(key)) moves.push_back(move);
    }
    if (input.KeyWentDown(Key::Return)) moves.push_back(Action::Press);
    return moves;
}

void ClaimFocusKeys(Input& input) {
    for (const Key key : kFocusKeys)
        input.ClaimKey(key);
}

}  // namespace pw
