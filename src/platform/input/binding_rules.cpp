/*
 * Decides whether a key, pad button or trigger may be bound to an action, makes the change in a
 * bindings table, and turns actions and sources into screen text. Rebind asks ReservedFor first
 * and ClashingAction second, and writes to the table only when both let the source through. Both
 * checks depend on InMatch and InMenus, which place an action by its position in the enum. No
 * state is kept between calls: the table belongs to the caller.
 */
#include "platform/input/binding_rules.hpp"

#include <algorithm>
#include <cctype>

namespace pw {
namespace {

// Goes by the enum's order, so where a new action is inserted decides whether it counts as read in
// a match.
bool InMatch(Action a) {
    return a <= Action::Back;
}
// The pause panel is a menu, so Pause is read there too.
bool InMenus(Action a) {
    // This range overlaps InMatch's at Pause and Back, which therefore count as read in both
    // places.
    return a >= Action::Pause;
}

// Searches only the list that the source's kind selects; the source's other two fields are fillers
// and are not looked at.
bool Bound(const ActionBinding& b, const BindingSource& s) {
    switch (s.kind) {
        case BindingSource::Kind::Key:
            return std::find(b.keys.begin(), b.keys.end(), s.key) != b.keys.end();
        case BindingSource::Kind::PadButton:
            return std::find(b.buttons.begin(), b.buttons.end(), s.button) != b.buttons.end();
        case BindingSource::Kind::PadAxis:
            return std::find(b.axes.begin(), b.axes.end(), s.axis) != b.axes.end();
    }
    return false;
}

std::string Upper(const char* name) {
    std::string out(name);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string KeyText(Key key) {
    switch (key) {
        case Key::Escape:
            return "ESC";
        case Key::Return:
            return "ENTER";
        default:
            return Upper(KeyName(key));
    }
}

// Buttons without a case here fall back to the upper-cased PadButtonName.
std::string ButtonText(PadButton button) {
    switch (button) {
        case PadButton::LeftStick:
            return "L-STICK";
        case PadButton::RightStick:
            return "R-STICK";
        case PadButton::LeftShoulder:
            return "LB";
        case PadButton::RightShoulder:
            return "RB";
        case PadButton::DpadUp:
            return "D-PAD UP";
        case PadButton::DpadDown:
            return "D-PAD DOWN";
        case PadButton::DpadLeft:
            return "D-PAD LEFT";
        case PadButton::DpadRight:
            return "D-PAD RIGHT";
        default:
            return Upper(PadButtonName(button));
    }
}

std::string AxisText(PadAxis axis) {
    switch (axis) {
        case PadAxis::LeftTrigger:
            return "LT";
        case PadAxis::RightTrigger:
            return "RT";
        default:
            return Upper(PadAxisName(axis));
    }
}

// The separator goes in front of each part but the first: "A" and "RT" give "A / RT", and an empty
// list gives "-".
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : " / ") + part;
    return out.empty() ? "-" : out;
}

}  // namespace

// Compares the one field that the kind makes meaningful, so two key sources with the same key are
// equal whatever their button and axis hold.
bool BindingSource::operator==(const BindingSource& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::Key:
            return key == other.key;
        case Kind::PadButton:
            return button == other.button;
        case Kind::PadAxis:
            return axis == other.axis;
    }
    return false;
}

const char* ActionLabel(Action action) {
    switch (action) {
        case Action::Pull:
            return "Pull";
        case Action::AimUp:
            return "Aim up";
        case Action::AimDown:
            return "Aim down";
        case Action::AimLeft:
            return "Aim left";
        case Action::AimRight:
            return "Aim right";
        case Action::View:
            return "Switch view";
        case Action::Pause:
            return "Pause";
        case Action::Back:
            return "Back";
        case Action::FocusNext:
            return "Menu next";
        case Action::FocusPrev:
            return "Menu previous";
        case Action::FocusUp:
            return "Menu up";
        case Action::FocusDown:
            return "Menu down";
        case Action::FocusLeft:
            return "Menu left";
        case Action::FocusRight:
            return "Menu right";
        case Action::Press:
            return "Menu press";
    }
    // Reached only by a value outside the listed actions, so callers get printable text and not
    // null.
    return "?";
}

std::string SourceLabel(const BindingSource& source) {
    switch (source.kind) {
        case BindingSource::Kind::Key:
            return KeyText(source.key);
        case BindingSource::Kind::PadButton:
            return ButtonText(source.button);
        case BindingSource::Kind::PadAxis:
            return AxisText(source.axis);
    }
    return "?";
}

std::string KeysLabel(const InputBindings& bindings, Action action) {
    const ActionBinding& b = bindings[action];
    // With no key of its own, FocusPrev borrows the first of FocusNext's keys, so rebinding the
    // forward walk changes this text too. If FocusNext has no key either, the result is "-".
    if (action == Action::FocusPrev && b.keys.empty()) {
        const ActionBinding& next = bindings[Action::FocusNext];
        if (!next.keys.empty()) return "SHIFT+" + KeyText(next.keys.front());
    }
    std::vector<std::string> parts;
    for (const Key k : b.keys)
        parts.push_back(KeyText(k));
    return Joined(parts);
}

std::string PadLabel(const InputBindings& bindings, Action action) {
    const ActionBinding& b = bindings[action];
    std::vector<std::string> parts;
    // Buttons come before triggers, so the default Pull reads "A / RT".
    for (const PadButton p : b.buttons)
        parts.push_back(ButtonText(p));
    for (const PadAxis a : b.axes)
        parts.push_back(AxisText(a));
    return Joined(parts);
}

// AimUp and FocusUp share no place, which is why both can use the Up key. AimUp and Pause do,
// through the match.
bool SharesPlace(Action a, Action b) {
    return (InMatch(a) && InMatch(b)) || (InMenus(a) && InMenus(b));
}

// Empty text means the source is allowed, and Rebind relies on that. Pause and Back are read in
// both places, so they are refused R, A, Shift and Ctrl alike, while Press may take R and Pull may
// take A.
std::string ReservedFor(Action action, const BindingSource& source) {
    if (source.kind == BindingSource::Kind::PadButton && source.button == PadButton::Guide)
        return "GUIDE belongs to the system";
    // Of the axes only the two triggers may be bound.
    if (source.kind == BindingSource::Kind::PadAxis && source.axis != PadAxis::LeftTrigger &&
        source.axis != PadAxis::RightTrigger)
        return "the sticks aim";
    if (source.kind != BindingSource::Kind::Key) return {};
    switch (source.key) {
        case Key::F11:
            return "F11 switches full screen";
        case Key::R:
            return InMatch(action) ? "R restarts the level" : "";
        case Key::A:
            return InMenus(action) ? "A adds coins on the menu" : "";
        case Key::Shift:
            return InMenus(action) ? "SHIFT turns TAB back" : "";
        case Key::Ctrl:
            return InMenus(action) ? "CTRL edits a name" : "";
        default:
            return {};
    }
}

std::optional<Action> ClashingAction(const InputBindings& bindings, Action action,
                                     const BindingSource& source) {
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const auto other = static_cast<Action>(i);
        // Skipping the action itself lets a player bind a source it already has without being
        // refused.
        if (other == action || !SharesPlace(action, other)) continue;
        // Back pauses in a match: the two may share.
        const bool pauseAndBack = (action == Action::Pause && other == Action::Back) ||
                                  (action == Action::Back && other == Action::Pause);
        // Both have Escape by default, so without this exception neither could be given Escape
        // again.
        if (pauseAndBack) continue;
        // The first match in enum order is returned, so a refusal names one action even if several
        // hold the source.
        if (Bound(bindings[other], source)) return other;
    }
    return std::nullopt;
}

RebindOutcome Rebind(InputBindings& bindings, Action action, const BindingSource& source) {
    // Both refusals return before the table is touched, which keeps a failed rebind free of side
    // effects.
    if (std::string reserved = ReservedFor(action, source); !reserved.empty())
        return {false, std::move(reserved)};
    if (const auto clash = ClashingAction(bindings, action, source))
        return {false, SourceLabel(source) + " is bound to " + ActionLabel(*clash)};
    ActionBinding& b = bindings[action];
    switch (source.kind) {
        case BindingSource::Kind::Key:
            // Replaces the whole key list, and leaves the pad's buttons and triggers alone.
            b.keys = {source.key};
            break;
        case BindingSource::Kind::PadButton:
            // Buttons and triggers count as one device, so setting one list clears the other.
            // Binding the default Pull to the left shoulder leaves it that button alone: both A
            // and the right trigger go.
            b.buttons = {source.button};
            b.axes.clear();
            break;
        case BindingSource::Kind::PadAxis:
            b.buttons.clear();
            b.axes = {source.axis};
            break;
    }
    return {true, {}};
}

}  // namespace pw
