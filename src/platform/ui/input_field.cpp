/*
 * Edits one line of text at its end, driven by selection, presses and the shared TextInputEvents
 * service. Activating takes the service's focus; OnFrame then turns its events into Insert,
 * Backspace or the end of the edit. Text changes pass through Set, which applies the limit,
 * refreshes the display and notifies. editing_ is the field's own view of the edit and can outlast
 * its focus until the next OnFrame notices.
 */
#include "platform/ui/input_field.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text_input_events.hpp"
#include "platform/ui/utf8.hpp"

namespace pw {

namespace {

// Characters a one-line field does not take: control characters (line
// breaks, tabs, escapes) and DEL.
bool Accepts(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

}  // namespace

bool InputField::isFocused() const {
    return editing_ && world().Service<TextInputEvents>().IsFocused(*this);
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
    if (characterLimit > 0) text = std::string(utf8::Prefix(text, characterLimit));
    // Compared after the cut, so typing at the limit notifies nobody: with a limit of 5, "hello"
    // plus "x" is cut back to "hello".
    const bool changed = text != text_;
    text_ = std::move(text);
    RefreshDisplay();
    if (!changed || !notify) return;
    // A copy, so a listener may add or remove listeners while the loop runs.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners) {
        if (listener) listener(text_);
    }
}

// The accepted characters go in as one change, so "a", tab, "b" arriving together add "ab" and
// notify once.
void InputField::Insert(std::string_view typed) {
    std::string accepted;
    for (std::size_t pos = 0; pos < typed.size();) {
        const char32_t c = utf8::DecodeNext(typed, pos);
        if (Accepts(c)) utf8::Append(accepted, c);
    }
    if (accepted.empty()) return;
    std::string next = text_ + accepted;
    if (characterLimit > 0) next = std::string(utf8::Prefix(next, characterLimit));
    Set(std::move(next), true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Cuts at a code point boundary: "aé" is 3 bytes and becomes "a", with no half character left
    // behind.
    Set(text_.substr(0, utf8::PreviousBoundary(text_, text_.size())), true);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    editing_ = true;
    editStart_ = world().time().unscaledTime;
    world().Service<TextInputEvents>().Focus(self<Component>());
    RefreshDisplay();
}

void InputField::DeactivateInputField() {
    if (!editing_) return;
    // Cleared before the listeners run, so a listener or a deselect that comes back here returns
    // at once and onEndEdit does not fire twice for one edit.
    editing_ = false;
    world().Service<TextInputEvents>().Release(*this);
    RefreshDisplay();
    const auto listeners = onEndEdit;
    for (const auto& listener : listeners) {
        if (listener) listener(text_);
    }
}

void InputField::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Selected already (an edit ended with Enter): a new press edits again.
    if (!isFocused()) ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshDisplay();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Silently: no onEndEdit while objects may be going away.
    if (editing_) {
        editing_ = false;
        world().Service<TextInputEvents>().Release(*this);
    }
    RefreshDisplay();
}

void InputField::OnFrame() {
    if (editing_ && !world().Service<TextInputEvents>().IsFocused(*this)) {
        // Another field took the text input.
        DeactivateInputField();
    }
    if (editing_) {
        for (const TextInputEvents::Event& e : world().Service<TextInputEvents>().Take()) {
            // Enter or a listener may end the edit midway; the rest of the batch is then dropped,
            // so a "c" that follows Enter is not inserted.
            if (!editing_) break;
            switch (e.kind) {
                case TextInputEvents::Event::Kind::Text:
                    Insert(e.text);
                    break;
                case TextInputEvents::Event::Kind::Backspace:
                    Backspace();
                    break;
                case TextInputEvents::Event::Kind::Enter:
                    DeactivateInputField();
                    break;
            }
        }
    }
    // Needed even without input, since the caret blinks with time.
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (Text* shown = textComponent.get()) {
        shown->text = text_;
        const double since = world().time().unscaledTime - editStart_;
        // The caret starts lit: 0.3 s into the edit it shows, at 0.7 s it is hidden, and at 1.2 s
        // it shows again.
        const bool caretOn =
            editing_ && std::fmod(since, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
        shown->caretByte = caretOn ? static_cast<long>(text_.size()) : -1;
        shown->caretColor = caretColor;
    }
    if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace pw
