#include "platform/input/input.hpp"

#include <utility>

namespace pw {

void Input::BeginFrame() {
    pointer_.wentDown = pointer_.wentUp = false;
    for (ButtonState& key : keys_)
        key.wentDown = key.wentUp = false;
}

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
    ++eventCount_;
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
    }
    if (recorder_) recorder_(event);
}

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
    if (ButtonState* state = KeyState(key)) state->wentDown = state->wentUp = false;
}

bool Input::KeyWentUp(Key key) const {
    const ButtonState* state = KeyState(key);
    return state != nullptr && state->wentUp;
}

bool Input::KeyHeld(Key key) const {
    const ButtonState* state = KeyState(key);
    return state != nullptr && state->held;
}

bool Input::PointerOverInterface() const {
    return interfaceQuery_ ? interfaceQuery_(position_) : false;
}

void Input::SetInterfaceQuery(std::function<bool(ViewportPoint)> query) {
    interfaceQuery_ = std::move(query);
}

void Input::Reset() {
    pointer_ = ButtonState{};
    keys_.fill(ButtonState{});
}

void Input::SetRecorder(std::function<void(const InputEvent&)> recorder) {
    recorder_ = std::move(recorder);
}

void Input::SetTypingSink(TypingSink sink) {
    typingSink_ = std::move(sink);
}

}  // namespace pw
