/*
 * Turns the bot's taps and pulls into pointer, key or pad events, depending on which hands it
 * plays with, and applies them to the input through Send. A tap is split over two calls: TapDown
 * or SwitchViewDown sends the press and stores the matching release, which TapUp sends later. A
 * throw runs PullDown, then AimAt each frame, then PullUp. The arrows, stick and pointer position
 * last sent are remembered, so held controls are only updated on a change and PullUp can let go of
 * exactly what is held.
 */
#include "app/bot_hands.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/input/actions.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/widget_lookup.hpp"

namespace app {

// The event is taken by value, so a release stored at press time stays unstamped and gets the time
// of the frame in which TapUp sends it.
void BotHands::Send(pw::Input& input, pw::InputEvent event) {
    // Stamped with the frame's start, as the window stamps its events, so
    // that a recording of the bot's run plays back frame for frame.
    event.time = world_.time().unscaledTime;
    input.Apply(event);
}

void BotHands::Key(pw::Input& input, pw::Key key, bool down) {
    Send(input, pw::InputEvent::KeyChange(key, down));
}

void BotHands::Button(pw::Input& input, pw::PadButton button, bool down) {
    Send(input, pw::InputEvent::PadButtonChange(button, down));
}

void BotHands::Axis(pw::Input& input, pw::PadAxis axis, float value) {
    Send(input, pw::InputEvent::PadAxisChange(axis, value));
}

void BotHands::Pointer(pw::Input& input, pw::InputEvent::Type type, pw::Vector2 at) {
    pw::InputEvent event;
    event.type = type;
    event.point = {at.x, at.y};
    Send(input, event);
}

void BotHands::BeginFrame(pw::Input& input) {
    // The pad is announced once, and Autoplayer::Feed calls this before any other hand movement,
    // so the announcement precedes every button and axis event.
    if (hands_ != Hands::Pad || plugged_) return;
    pw::InputEvent event;
    event.type = pw::InputEvent::Type::PadAdded;
    Send(input, event);
    plugged_ = true;
}

bool BotHands::TapDown(pw::Input& input, const char* widget) {
    if (release_) return false;  // the last tap is still held
    const auto point = pw::WidgetPressPoint(world_, widget);
    // This also holds for keys and pad: without a press point nothing is sent, and the false
    // result lets the caller carry on with its other checks.
    if (!point) return false;
    if (hands_ == Hands::Pointer) {
        at_ = {point->x, point->y};
        Pointer(input, pw::InputEvent::Type::Down, at_);
        pw::InputEvent up;
        up.type = pw::InputEvent::Type::Up;
        up.point = *point;
        release_ = up;
        return true;
    }
    // Without a pointer the widget is reached through the focus: one step
    // on in the interface's order, or the press once it is there (the
    // first focus key only shows the focus where it stands).
    pw::FocusManager& focus = world_.Service<pw::FocusManager>();
    const auto widgets = focus.Candidates(world_);
    const auto named = std::find_if(widgets.begin(), widgets.end(), [&](pw::Selectable* w) {
        return w->gameObject().name() == widget;
    });
    if (named == widgets.end()) return false;
    // True is returned for a mere focus step too, so the caller has to repeat the tap until the
    // press happens. With the focus shown two widgets before the named one, two calls send Tab and
    // the third sends Return.
    const bool press = focus.shown() && focus.focused() == *named;
    pw::InputEvent event;
    if (hands_ == Hands::Keys) {
        event.type = pw::InputEvent::Type::Key;
        event.key = press ? pw::Key::Return : pw::Key::Tab;
    } else {
        event.type = pw::InputEvent::Type::PadButton;
        event.button = press ? pw::PadButton::A : pw::PadButton::RightShoulder;
    }
    event.pressed = true;
    Send(input, event);
    event.pressed = false;
    release_ = event;
    return true;
}

bool BotHands::SwitchViewDown(pw::Input& input) {
    if (hands_ == Hands::Pointer) return TapDown(input, "SwitchViewMode");
    if (release_) return false;
    pw::InputEvent event;
    if (hands_ == Hands::Keys) {
        event.type = pw::InputEvent::Type::Key;
        event.key = pw::Key::V;
    } else {
        event.type = pw::InputEvent::Type::PadButton;
        event.button = pw::PadButton::Y;
    }
    event.pressed = true;
    Send(input, event);
    event.pressed = false;
    release_ = event;
    return true;
}

void BotHands::TapUp(pw::Input& input) {
    if (!release_) return;
    // Copied out and cleared first, since a filled release_ makes TapDown and SwitchViewDown
    // refuse the next press.
    const pw::InputEvent event = *release_;
    release_.reset();
    Send(input, event);
}

void BotHands::PullDown(pw::Input& input) {
    const pw::ViewportPoint origin = world_.actions().DragOrigin();
    goal_ = {origin.x, origin.y};
    switch (hands_) {
        case Hands::Pointer:
            at_ = goal_;
            Pointer(input, pw::InputEvent::Type::Down, at_);
            return;
        case Hands::Keys:
            Key(input, pw::Key::Space, true);
            return;
        case Hands::Pad:
            Axis(input, pw::PadAxis::RightTrigger, 1.0f);
            return;
    }
}

// `held` is -1, 0 or 1 for the minus key, neither or the plus key. Going from 1 to -1 releases
// plus before pressing minus, so the two are not down together.
void BotHands::HoldArrow(pw::Input& input, int& held, int dir, pw::Key plus, pw::Key minus) {
    if (held == dir) return;
    if (held != 0) Key(input, held > 0 ? plus : minus, false);
    if (dir != 0) Key(input, dir > 0 ? plus : minus, true);
    held = dir;
}

void BotHands::AimAt(pw::Input& input, pw::Vector2 at) {
    goal_ = at;
    const pw::Actions& actions = world_.actions();
    const pw::DragTuning& tuning = actions.bindings().drag;
    const pw::ViewportPoint origin = actions.DragOrigin();
    const float dx = std::clamp(at.x - origin.x, -tuning.maxOffset, tuning.maxOffset);
    const float dy = std::clamp(at.y - origin.y, -tuning.maxOffset, tuning.maxOffset);
    switch (hands_) {
        case Hands::Pointer:
            at_ = at;
            Pointer(input, pw::InputEvent::Type::Move, at_);
            return;
        case Hands::Keys: {
            // A held arrow moves the offset by one step this frame: hold the
            // ones that bring it nearer, by more than half a step.
            const float step = tuning.keyRate * std::max(world_.time().unscaledDeltaTime, 0.0f);
            const pw::ViewportPoint now = actions.DragPoint();
            const auto dir = [&](float want, float have) {
                // The half-step band stops an arrow from stepping back and forth over its goal.
                // With a step of 0.02, an offset 0.05 short holds the plus key, while one 0.005
                // short holds neither.
                const float d = want - have;
                return d > 0.5f * step ? 1 : d < -0.5f * step ? -1 : 0;
            };
            HoldArrow(input, heldX_, dir(dx, now.x - origin.x), pw::Key::Right, pw::Key::Left);
            HoldArrow(input, heldY_, dir(dy, now.y - origin.y), pw::Key::Up, pw::Key::Down);
            return;
        }
        case Hands::Pad: {
            // The deflection whose offset, past the dead zone and scaled to
            // the reach, is the one asked for (as far as full tilt goes).
            const float length = std::sqrt(dx * dx + dy * dy);
            float x = 0, y = 0;
            // A near-zero length would divide by zero below, so the stick stays centred.
            // Otherwise, with reach 0.5, dead zone 0.2 and an offset of (0.15, 0.2), the length is
            // 0.25, half the reach, giving tilt 0.6 and stick (0.36, 0.48).
            if (length > 1e-6f && tuning.stickReach > 0.0f) {
                const float reach = std::min(length / tuning.stickReach, 1.0f);
                const float tilt = tuning.stickDeadZone + reach * (1.0f - tuning.stickDeadZone);
                x = dx / length * tilt;
                y = dy / length * tilt;
            }
            if (x != stickX_) Axis(input, pw::PadAxis::LeftX, x);
            if (y != stickY_) Axis(input, pw::PadAxis::LeftY, y);
            stickX_ = x;
            stickY_ = y;
            return;
        }
    }
}

// Pointer and pad get to their aim in a single event; keys are there once the last AimAt left both
// arrows up.
bool BotHands::AimReached() const {
    return hands_ != Hands::Keys || (heldX_ == 0 && heldY_ == 0);
}

void BotHands::PullUp(pw::Input& input) {
    switch (hands_) {
        case Hands::Pointer:
            Pointer(input, pw::InputEvent::Type::Up, at_);
            return;
        case Hands::Keys:
            HoldArrow(input, heldX_, 0, pw::Key::Right, pw::Key::Left);
            HoldArrow(input, heldY_, 0, pw::Key::Up, pw::Key::Down);
            Key(input, pw::Key::Space, false);
            return;
        case Hands::Pad:
            // The trigger is let go while the stick is still deflected; centring it first would
            // take the aim back before the release.
            Axis(input, pw::PadAxis::RightTrigger, 0.0f);
            if (stickX_ != 0.0f) Axis(input, pw::PadAxis::LeftX, 0.0f);
            if (stickY_ != 0.0f) Axis(input, pw::PadAxis::LeftY, 0.0f);
            stickX_ = stickY_ = 0.0f;
            return;
    }
}

}  // namespace app
