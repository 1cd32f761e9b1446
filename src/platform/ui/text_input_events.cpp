/*
 * Queues typed text and key presses for the one focused field until that field takes them. Offer
 * filters raw input and reports whether it was consumed, and the queue is emptied whenever the
 * focus moves or is released, so one field's typing cannot reach another.
 */
#include "platform/ui/text_input_events.hpp"

#include <utility>

#include "platform/input/input.hpp"

namespace pw {

bool TextInputEvents::Offer(const InputEvent& event, const Input& input) {
    if (!wantsTextInput()) return false;
    if (event.type == InputEvent::Type::Text) {
        PushText(event.text);
        return true;
    }
    if (event.type != InputEvent::Type::Key || !event.pressed) return false;
    // Shift stays readable for Shift+Tab once the edit ends.
    if (event.key == Key::Ctrl || event.key == Key::Shift || event.key == Key::F11) return false;
    PushKey(event.key, input.KeyHeld(Key::Ctrl));
    return true;
}

void TextInputEvents::PushText(std::string utf8) {
    // Checked again because callers can push directly, without Offer.
    if (!wantsTextInput() || utf8.empty()) return;
    pending_.push_back({Event::Kind::Text, std::move(utf8)});
}

void TextInputEvents::PushKey(Key key, bool ctrl) {
    if (wantsTextInput()) pending_.push_back({Event::Kind::Key, {}, key, ctrl});
}

bool TextInputEvents::wantsTextInput() const {
    const Component* field = focus_.get();
    return field != nullptr && field->isActiveAndEnabled();
}

void TextInputEvents::Focus(const Ref<Component>& field) {
    // Focusing the same field again keeps what is already queued.
    if (!(focus_ == field)) pending_.clear();
    focus_ = field;
}

void TextInputEvents::Release(const Component& field) {
    // A field that has already lost the focus must not end its successor's edit.
    if (focus_.get() != &field) return;
    focus_.reset();
    pending_.clear();
}

bool TextInputEvents::IsFocused(const Component& field) const {
    return focus_.get() == &field;
}

std::vector<TextInputEvents::Event> TextInputEvents::Take() {
    return std::exchange(pending_, {});
}

}  // namespace pw
