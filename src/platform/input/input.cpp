/*
 * Turns a stream of input events into state the game can poll: what is held, and what went down or
 * up this frame. Apply takes in each event, handles the pointer and keys itself and passes pad
 * events to ApplyPad; Press and Release then set the frame flags only on a real change. BeginFrame
 * must run before the frame's events, since it wipes the flags they set. Claims clear those shared
 * flags in place, so the order in which readers ask matters.
 */
#include "platform/input/input.hpp"

#include <utility>

namespace pw {

void Input::BeginFrame() {
    pointer_.wentDown = pointer_.wentUp = false;
    for (ButtonState& key : keys_)
        key.wentDown = key.wentUp = false;
    pad_.added = pad_.removed = false;
    // Only pad controls need their lost flag cleared, since DropPad is the one place that sets it.
    for (ButtonState& b : pad_.buttons)
        b.wentDown = b.wentUp = b.lost = false;
    for (ButtonState& b : pad_.axisButtons)
        b.wentDown = b.wentUp = b.lost = false;
}

void Input::DropPad() {
    const auto drop = [](ButtonState& b) {
        // Held has to be copied before it is cleared. wentUp is left alone, so unplugging a pad
        // does not read as letting go of a button.
        b.lost = b.held;
        b.held = false;
    };
    for (ButtonState& b : pad_.buttons)
        drop(b);
    for (ButtonState& b : pad_.axisButtons)
        drop(b);
    // Without this the stick would keep its last deflection after the pad is gone.
    pad_.axes.fill(0.0f);
}

void Input::ApplyPad(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::PadAdded:
            pad_.connected = true;
            pad_.added = true;
            break;
        case InputEvent::Type::PadRemoved:
            DropPad();
            pad_.connected = false;
            pad_.removed = true;
            break;
        case InputEvent::Type::PadButton: {
            const auto index = static_cast<std::size_t>(event.button);
            if (index >= pad_.buttons.size()) return;
            // An event from a pad not yet announced marks it connected but leaves `added` unset,
            // so PadArrived stays false.
            pad_.connected = true;
            if (event.pressed) {
                Press(pad_.buttons[index]);
            } else {
                Release(pad_.buttons[index]);
            }
            break;
        }
        case InputEvent::Type::PadAxis: {
            const auto index = static_cast<std::size_t>(event.axis);
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // too.
            if (index >= pad_.axes.size() || !(event.value >= -1.0f && event.value <= 1.0f)) return;
            pad_.connected = true;
            pad_.axes[index] = event.value;
            ButtonState& b = pad_.axisButtons[index];
            // Between the two thresholds neither branch runs and the state stays as it was: values
            // of 0.6, 0.4 and 0.2 press, keep holding, then release. Negative values only ever
            // release.
            if (event.value >= kAxisPressAt) {
                Press(b);
            } else if (event.value < kAxisReleaseBelow) {
                Release(b);
            }
            break;
        }
        default:
            break;
    }
}

// The early return keeps a key's auto-repeat from setting wentDown again in later frames.
void Input::Press(ButtonState& state) {
    if (state.held) return;
    state.held = true;
    state.wentDown = true;
}

void Input::Release(ButtonState& state) {
    if (!state.held) return;
    state.held = false;
    state.wentUp = true;
}

Input::ButtonState* Input::KeyState(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < keys_.size() ? &keys_[index] : nullptr;
}

const Input::ButtonState* Input::KeyState(Key key) const {
    const auto index = static_cast<std::size_t>(key);
    return index < keys_.size() ? &keys_[index] : nullptr;
}

void Input::Apply(const InputEvent& event) {
    // Counted before any filtering, so a press by widget name adds to the count although it
    // changes nothing else here.
    ++eventCount_;
    // The sink runs before the switch so that it sees the state from before this event. Its answer
    // matters only for a key's press.
    const bool typed =
        (event.type == InputEvent::Type::Key || event.type == InputEvent::Type::Text) &&
        typingSink_ && typingSink_(event, *this);
    switch (event.type) {
        case InputEvent::Type::Down:
            Press(pointer_);
            position_ = event.point;
            break;
        case InputEvent::Type::Move:
            position_ = event.point;
            break;
        case InputEvent::Type::Up:
            Release(pointer_);
            position_ = event.point;
            break;
        case InputEvent::Type::Key:
            if (ButtonState* key = KeyState(event.key)) {
                if (!event.pressed) {
                    Release(*key);
                } else if (!typed) {
                    Press(*key);
                }
            }
            break;
        case InputEvent::Type::Text:
            break;
        case InputEvent::Type::Press:
            // Only its pointer events take effect (and are recorded).
            return;
        case InputEvent::Type::PadButton:
        case InputEvent::Type::PadAxis:
        case InputEvent::Type::PadAdded:
        case InputEvent::Type::PadRemoved:
            ApplyPad(event);
            break;
    }
    // A press the sink took is recorded as well, so the recording holds the typing along with the
    // play.
    if (recorder_) recorder_(event);
}

// Pad buttons and triggers are not looked at, so a held trigger alone gives false.
bool Input::AnythingHeld() const {
    if (pointer_.held) return true;
    for (const ButtonState& key : keys_)
        if (key.held) return true;
    return false;
}

bool Input::KeyWentDown(Key key) const {
    const ButtonState* state = KeyState(key);
    return state != nullptr && state->wentDown;
}

void Input::ClaimKey(Key key) {
    // Held stays set, so an auto-repeat later in the frame cannot raise the claimed press again.
    if (ButtonState* state = KeyState(key)) state->wentDown = state->wentUp = false;
}

void Input::ClaimPadButton(PadButton button) {
    const auto slot = static_cast<std::size_t>(button);
    // The lost flag is not part of a claim and stays readable.
    if (slot < pad_.buttons.size()) pad_.buttons[slot].wentDown = pad_.buttons[slot].wentUp = false;
}

bool Input::KeyWentUp(Key key) const {
    const ButtonState* state = KeyState(key);
    return state != nullptr && state->wentUp;
}

bool Input::KeyHeld(Key key) const {
    const ButtonState* state = KeyState(key);
    return state != nullptr && state->held;
}

namespace {

// Shared bounds check for the pad's arrays, whether they hold button states or axis values. Null
// means the value lies outside the array, and the callers turn that into false or 0.
template <typename State, std::size_t N, typename E>
const State* Slot(const std::array<State, N>& states, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? &states[index] : nullptr;
}

}  // namespace

bool Input::PadButtonWentDown(PadButton button) const {
    const ButtonState* b = Slot(pad_.buttons, button);
    return b != nullptr && b->wentDown;
}

bool Input::PadButtonWentUp(PadButton button) const {
    const ButtonState* b = Slot(pad_.buttons, button);
    return b != nullptr && b->wentUp;
}

bool Input::PadButtonHeld(PadButton button) const {
    const ButtonState* b = Slot(pad_.buttons, button);
    return b != nullptr && b->held;
}

bool Input::PadButtonLost(PadButton button) const {
    const ButtonState* b = Slot(pad_.buttons, button);
    return b != nullptr && b->lost;
}

float Input::PadAxisValue(PadAxis axis) const {
    const float* v = Slot(pad_.axes, axis);
    return v != nullptr ? *v : 0.0f;
}

// Reads the flag ApplyPad kept through its two thresholds; comparing the raw value here would lose
// that memory.
bool Input::PadAxisWentDown(PadAxis axis) const {
    const ButtonState* b = Slot(pad_.axisButtons, axis);
    return b != nullptr && b->wentDown;
}

bool Input::PadAxisWentUp(PadAxis axis) const {
    const ButtonState* b = Slot(pad_.axisButtons, axis);
    return b != nullptr && b->wentUp;
}

bool Input::PadAxisHeld(PadAxis axis) const {
    const ButtonState* b = Slot(pad_.axisButtons, axis);
    return b != nullptr && b->held;
}

bool Input::PadAxisLost(PadAxis axis) const {
    const ButtonState* b = Slot(pad_.axisButtons, axis);
    return b != nullptr && b->lost;
}

bool Input::PointerOverInterface() const {
    return interfaceQuery_ ? interfaceQuery_(position_) : false;
}

void Input::SetInterfaceQuery(std::function<bool(ViewportPoint)> query) {
    interfaceQuery_ = std::move(query);
}

void Input::Reset() {
    // Fresh states carry no wentUp, so nothing held reads as released, and the real release
    // arriving later is ignored by Release.
    pointer_ = ButtonState{};
    keys_.fill(ButtonState{});
    // The pad's state is replaced whole, so the connection has to be saved across it.
    const bool connected = pad_.connected;
    pad_ = PadState{};
    pad_.connected = connected;
}

void Input::SetRecorder(std::function<void(const InputEvent&)> recorder) {
    // An empty function turns recording off, since Apply tests it before calling.
    recorder_ = std::move(recorder);
}

void Input::SetTypingSink(TypingSink sink) {
    typingSink_ = std::move(sink);
}

}  // namespace pw
