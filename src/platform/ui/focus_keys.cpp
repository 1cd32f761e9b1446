/*
 * Works out which focus moves were made this frame and claims the keys and buttons behind them.
 * The moves have to be read before the presses are claimed.
 */
#include "platform/ui/focus_keys.hpp"

#include "platform/input/actions.hpp"
#include "platform/input/input.hpp"

namespace pw {
namespace {

constexpr Key kFocusKeys[] = {Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right, Key::Return};
constexpr PadButton kFocusButtons[] = {
    PadButton::DpadUp,       PadButton::DpadDown,      PadButton::DpadLeft, PadButton::DpadRight,
    PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::A};
constexpr Action kArrows[] = {Action::FocusUp, Action::FocusDown, Action::FocusLeft,
                              Action::FocusRight};

}  // namespace

std::vector<Action> FocusActionsThisFrame(const Actions& actions, const Input& input) {
    std::vector<Action> moves;
    // Shift turns the forward walk's key (Tab) round; the bindings hold no
    // modifiers.
    bool backTab = false;
    // Checked against the bound keys rather than the action, so Shift held while a pad button
    // triggers FocusNext still walks forwards.
    if (input.KeyHeld(Key::Shift)) {
        for (const Key key : actions.bindings()[Action::FocusNext].keys)
            backTab = backTab || input.KeyWentDown(key);
    }
    if (actions.WentDown(Action::FocusNext))
        moves.push_back(backTab ? Action::FocusPrev : Action::FocusNext);
    // Skipped after a backward Tab, which has already added FocusPrev; a key bound to both actions
    // would otherwise step back twice.
    if (actions.WentDown(Action::FocusPrev) && !backTab) moves.push_back(Action::FocusPrev);
    for (const Action arrow : kArrows) {
        if (actions.WentDown(arrow)) moves.push_back(arrow);
    }
    if (actions.WentDown(Action::Press)) moves.push_back(Action::Press);
    return moves;
}

void ClaimFocusKeys(Input& input) {
    for (const Key key : kFocusKeys)
        input.ClaimKey(key);
    for (const PadButton button : kFocusButtons)
        input.ClaimPadButton(button);
}

// The fixed keys are claimed even when the actions have been bound to others, and the bound ones
// are added to them.
void ClaimFocusKeys(Input& input, const InputBindings& bindings) {
    ClaimFocusKeys(input);
    // Walks the enum by number, so the focus actions must stay contiguous from FocusNext to Press.
    for (int a = static_cast<int>(Action::FocusNext); a <= static_cast<int>(Action::Press); ++a) {
        const ActionBinding& b = bindings[static_cast<Action>(a)];
        for (const Key key : b.keys)
            input.ClaimKey(key);
        for (const PadButton button : b.buttons)
            input.ClaimPadButton(button);
    }
}

}  // namespace pw
