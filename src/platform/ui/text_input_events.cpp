/*
 * Queues typed input for the one focused field. Pushes are accepted only while that field is live,
 * and Take hands over the queue and leaves it empty.
 */
#include "platform/ui/text_input_events.hpp"

#include <utility>

namespace pw {

void TextInputEvents::PushText(std::string utf8) {
    if (!wantsTextInput() || utf8.empty()) return;
    pending_.push_back({Event::Kind::Text, std::move(utf8)});
}

void TextInputEvents::PushBackspace() {
    if (wantsTextInput()) pending_.push_back({Event::Kind::Backspace, {}});
}

void TextInputEvents::PushEnter() {
    if (wantsTextInput()) pending_.push_back({Event::Kind::Enter, {}});
}

bool TextInputEvents::wantsTextInput() const {
    const Component* field = focus_.get();
    return field != nullptr && field->isActiveAndEnabled();
}

void TextInputEvents::Focus(const Ref<Component>& field) {
    // Events typed for the former field must not reach the new one; focusing the same field again
    // keeps them.
    if (!(focus_ == field)) pending_.clear();
    focus_ = field;
}

void TextInputEvents::Release(const Component& field) {
    // A field that has already lost the focus cannot cancel its successor's edit.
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
