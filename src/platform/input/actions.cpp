/*
 * Turns the state of bound keys, pad buttons and pad axes into the state of actions, and a pull
 * into a drag point. The Sources functions combine an action's bindings; the public queries use
 * them directly, or read presses against pullUnderWay_ when the action is toggled. BeginFrame
 * moves keyOffset_ once per frame, and DragPoint adds the stick to it.
 */
#include "platform/input/actions.hpp"

#include <algorithm>
#include <cmath>

namespace pw {

bool Actions::SourcesWentDown(Action action) const {
    const ActionBinding& b = bindings_[action];
    return std::any_of(b.keys.begin(), b.keys.end(),
                       [&](Key k) { return input_.KeyWentDown(k); }) ||
           std::any_of(b.buttons.begin(), b.buttons.end(),
                       [&](PadButton p) { return input_.PadButtonWentDown(p); }) ||
           std::any_of(b.axes.begin(), b.axes.end(),
                       [&](PadAxis a) { return input_.PadAxisWentDown(a); });
}

bool Actions::SourcesHeld(Action action) const {
    const ActionBinding& b = bindings_[action];
    return std::any_of(b.keys.begin(), b.keys.end(), [&](Key k) { return input_.KeyHeld(k); }) ||
           std::any_of(b.buttons.begin(), b.buttons.end(),
                       [&](PadButton p) { return input_.PadButtonHeld(p); }) ||
           std::any_of(b.axes.begin(), b.axes.end(),
                       [&](PadAxis a) { return input_.PadAxisHeld(a); });
}

bool Actions::SourcesWentUp(Action action) const {
    // With two keys bound, letting go of one while the other is down is not a release.
    if (SourcesHeld(action)) return false;
    const ActionBinding& b = bindings_[action];
    return std::any_of(b.keys.begin(), b.keys.end(), [&](Key k) { return input_.KeyWentUp(k); }) ||
           std::any_of(b.buttons.begin(), b.buttons.end(),
                       [&](PadButton p) { return input_.PadButtonWentUp(p); }) ||
           std::any_of(b.axes.begin(), b.axes.end(),
                       [&](PadAxis a) { return input_.PadAxisWentUp(a); });
}

bool Actions::SourcesLost(Action action) const {
    // A source still held, or a normal release in the same frame, takes precedence over a loss.
    if (SourcesHeld(action) || SourcesWentUp(action)) return false;
    const ActionBinding& b = bindings_[action];
    return std::any_of(b.buttons.begin(), b.buttons.end(),
                       [&](PadButton p) { return input_.PadButtonLost(p); }) ||
           std::any_of(b.axes.begin(), b.axes.end(),
                       [&](PadAxis a) { return input_.PadAxisLost(a); });
}

bool Actions::WentDown(Action action) const {
    // The same press means a start while no pull is under way and a release while one is, so
    // WentDown and WentUp cannot both be true for it.
    if (Toggled(action)) return !pullUnderWay_ && SourcesWentDown(action);
    return SourcesWentDown(action);
}

bool Actions::WentUp(Action action) const {
    if (Toggled(action)) return pullUnderWay_ && SourcesWentDown(action);
    return SourcesWentUp(action);
}

// For a toggled action, the starting press already counts as held (false against true), and the
// throwing press no longer does (true against true).
bool Actions::Held(Action action) const {
    // Between the press that starts the pull and the one that throws it.
    if (Toggled(action)) return pullUnderWay_ != SourcesWentDown(action);
    return SourcesHeld(action);
}

bool Actions::Lost(Action action) const {
    // A toggled pull is held by nothing: a pad going away ends it.
    if (Toggled(action)) return pullUnderWay_ && input_.PadWentAway();
    return SourcesLost(action);
}

void Actions::BeginFrame(float unscaledSeconds) {
    // A pull stays under way only if pullReported_ was set again since the last BeginFrame. This
    // comes first because the queries below read pullUnderWay_.
    if (!pullReported_) pullUnderWay_ = false;
    pullReported_ = false;
    if (WentDown(Action::Pull)) keyOffset_ = {};
    // The offset is kept when the pull ends, so DragPoint still includes it in the frame of the
    // release; the next pull's start clears it.
    if (!Held(Action::Pull)) return;
    const auto axis = [&](Action plus, Action minus) {
        // Opposite directions held together cancel to 0.
        return (Held(plus) ? 1.0f : 0.0f) - (Held(minus) ? 1.0f : 0.0f);
    };
    const DragTuning& t = bindings_.drag;
    const float step = t.keyRate * std::max(unscaledSeconds, 0.0f);
    keyOffset_.x = std::clamp(keyOffset_.x + step * axis(Action::AimRight, Action::AimLeft),
                              -t.maxOffset, t.maxOffset);
    keyOffset_.y = std::clamp(keyOffset_.y + step * axis(Action::AimUp, Action::AimDown),
                              -t.maxOffset, t.maxOffset);
}

// Rescales the stick so that its reach grows from 0 at the edge of the dead zone, keeping its
// direction. With a dead zone of 0.2, a stick at x 0.6, y 0 gives (0.6 - 0.2) / 0.8 = 0.5.
ViewportPoint Actions::StickDeflection() const {
    const float x = input_.PadAxisValue(PadAxis::LeftX);
    const float y = input_.PadAxisValue(PadAxis::LeftY);
    const float length = std::sqrt(x * x + y * y);
    const float dead = bindings_.drag.stickDeadZone;
    // A dead zone of 1 would make the divisor below zero, so it yields no deflection.
    if (length <= dead || dead >= 1.0f) return {};
    // A diagonal can read a little past 1; the reach stops at full deflection.
    const float scaled = std::min((length - dead) / (1.0f - dead), 1.0f);
    return {x / length * scaled, y / length * scaled};
}

ViewportPoint Actions::DragPoint() const {
    const DragTuning& t = bindings_.drag;
    const ViewportPoint stick = StickDeflection();
    const float reach = t.stickReach * stickScale_;
    // The key offset may already be at its limit, so the sum with the stick is clamped again,
    // separately for each axis.
    const float dx = std::clamp(keyOffset_.x + stick.x * reach, -t.maxOffset, t.maxOffset);
    const float dy = std::clamp(keyOffset_.y + stick.y * reach, -t.maxOffset, t.maxOffset);
    return {t.origin.x + dx, t.origin.y + dy};
}

}  // namespace pw
