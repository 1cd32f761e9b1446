/*
 * Turns typed text, keys and presses into edits of one UTF-8 string. OnFrame drains the event
 * queue into Insert, Erase and caret moves; edits store the string through Set, then place the
 * caret with MoveCaret, and RefreshDisplay copies the state to the shown text. The caret and
 * anchor are byte offsets, so steps go by code point boundaries. Whether an edit is going on is
 * held twice, in editing_ and in the input service's focus, and OnFrame ends the edit when the two
 * disagree.
 */
#include "platform/ui/input_field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/utf8.hpp"

namespace pw {

namespace {

// Characters a one-line field does not take: control characters (line
// breaks, tabs, escapes), DEL, and the line and paragraph separators.
bool Accepts(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029;
}

// DecodeNext advances the local copy of `pos` past one whole code point; at or beyond the end the
// result stays at the text's size.
std::size_t NextBoundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    utf8::DecodeNext(text, pos);
    return pos;
}

}  // namespace

// Both must hold: the service may already have given the input to another field while editing_ is
// still set, until the next OnFrame.
bool InputField::isFocused() const {
    return editing_ && world().Service<TextInputEvents>().IsFocused(*this);
}

// The view points into text_, so it must be copied before the text changes.
std::string_view InputField::selectedText() const {
    const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    return std::string_view(text_).substr(from, to - from);
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
    // The size is read after Set, so if a listener replaced the text the caret goes to the end of
    // that newer text.
    MoveCaret(text_.size());
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
    MoveCaret(text_.size());
}

void InputField::Set(std::string text, bool notify) {
    if (characterLimit > 0) text = std::string(utf8::Prefix(text, characterLimit));
    const bool changed = text != text_;
    text_ = std::move(text);
    // A shorter text can leave both offsets past its end, and the display and listeners use them
    // before the caller moves the caret: offset 8 in a text cut to 3 bytes becomes 3.
    caret_ = std::min(caret_, text_.size());
    anchor_ = std::min(anchor_, text_.size());
    RefreshDisplay();
    if (!changed || !notify) return;
    // Iterating a copy lets a listener add or remove listeners without breaking the loop.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners) {
        if (listener) listener(text_);
    }
}

void InputField::MoveCaret(std::size_t to) {
    caret_ = anchor_ = std::min(to, text_.size());
    editStart_ = world().time().unscaledTime;  // the caret shows at once where it went
    RefreshDisplay();
}

void InputField::Insert(std::string_view typed) {
    const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    std::size_t room = std::numeric_limits<std::size_t>::max();
    if (characterLimit > 0) {
        // The selection is about to go, so its characters free room: with a limit of 10, 10
        // characters and 3 selected, kept is 7 and room is 3. A text already over the limit gives
        // 0 instead of wrapping below zero.
        const std::size_t kept = utf8::CodePointCount(text_) - utf8::CodePointCount(selectedText());
        const auto limit = static_cast<std::size_t>(characterLimit);
        room = kept < limit ? limit - kept : 0;
    }
    std::string accepted;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < typed.size() && count < room;) {
        const char32_t c = utf8::DecodeNext(typed, pos);
        // Refused characters take up no room, so pasting "a", a tab and "b" inserts "ab".
        if (!Accepts(c)) continue;
        utf8::Append(accepted, c);
        ++count;
    }
    // With nothing to insert the selection stays as it was instead of being deleted.
    if (accepted.empty()) return;
    std::string next = text_.substr(0, from) + accepted + text_.substr(to);
    const std::size_t caret = from + accepted.size();
    Set(std::move(next), true);
    MoveCaret(caret);
}

void InputField::Erase(bool forward) {
    std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    // With no selection the range widens by one character; at the very start or end it stays
    // empty, so nothing changes and no listener runs.
    if (from == to) {
        if (forward) {
            to = NextBoundary(text_, caret_);
        } else {
            from = utf8::PreviousBoundary(text_, caret_);
        }
    }
    if (from == to) return;
    Set(text_.substr(0, from) + text_.substr(to), true);
    MoveCaret(from);
}

void InputField::OnKey(const TextInputEvents::Event& key) {
    const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    switch (key.key) {
        case Key::Backspace:
            Erase(false);
            break;
        case Key::Delete:
            Erase(true);
            break;
        case Key::Left:
            MoveCaret(from != to ? from : utf8::PreviousBoundary(text_, caret_));
            break;
        case Key::Right:
            MoveCaret(from != to ? to : NextBoundary(text_, caret_));
            break;
        case Key::Home:
            MoveCaret(0);
            break;
        case Key::End:
            MoveCaret(text_.size());
            break;
        case Key::Return:
        case Key::Tab:
        case Key::Escape:
            DeactivateInputField();
            break;
        case Key::A:
            if (key.ctrl) {
                // Set directly, since MoveCaret would bring both ends together and select nothing.
                anchor_ = 0;
                caret_ = text_.size();
                RefreshDisplay();
            }
            break;
        case Key::C:
            if (key.ctrl && from != to) {
                world().Service<Clipboard>().SetText(std::string(selectedText()));
            }
            break;
        case Key::V:
            if (key.ctrl) Insert(world().Service<Clipboard>().GetText());
            break;
        default:
            // Letters arrive as typed text; other keys do nothing here.
            break;
    }
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    editing_ = true;
    editStart_ = world().time().unscaledTime;
    focusFrame_ = world().time().frameCount;
    // Taking the focus selects the whole text: typing replaces it.
    anchor_ = 0;
    caret_ = text_.size();
    world().Service<TextInputEvents>().Focus(self<Component>());
    RefreshDisplay();
}

void InputField::DeactivateInputField() {
    // Return ends the edit and a later deselect calls this again; the guard keeps onEndEdit to one
    // call per edit. Clearing the flag before the listeners run also stops one that calls back in
    // here.
    if (!editing_) return;
    editing_ = false;
    world().Service<TextInputEvents>().Release(*this);
    RefreshDisplay();
    const auto listeners = onEndEdit;
    for (const auto& listener : listeners) {
        if (listener) listener(text_);
    }
}

void InputField::OnPointerDown(const PointerEvent& event) {
    // Selecting the field begins an edit through OnSelect, so the focus is tested only after the
    // base handler has run.
    Selectable::OnPointerDown(event);
    if (!isFocused()) {
        // Selected already (an edit ended with Enter): a new press edits again.
        ActivateInputField();
    } else if (focusFrame_ != world().time().frameCount) {
        // Editing since an earlier press: this one places the caret.
        if (const Text* shown = textComponent.get()) MoveCaret(shown->CaretByteAt(event.position));
    }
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
            // A key such as Return can end the edit partway through the batch; the events after it
            // are then not applied.
            if (!editing_) break;
            if (e.kind == TextInputEvents::Event::Kind::Text) {
                Insert(e.text);
            } else {
                OnKey(e);
            }
        }
    }
    // Runs each frame so that the caret blinks without any input.
    RefreshDisplay();
}

void InputField::FitText(Text& shown) {
    if (fitted_ && fittedText_ == text_) return;
    // Taken only once, before any shrinking, or each fit would start from an already reduced size.
    if (!fitted_) baseFontSize_ = shown.fontSize;
    fitted_ = true;
    fittedText_ = text_;
    shown.wrap = false;
    // The width must be measured at the full size for the ratio to hold: base size 40, width 250
    // and room 200 give 32. A zero room, as before layout, leaves the size alone.
    shown.fontSize = baseFontSize_;
    const float room = UiLayout::FrameOf(shown.gameObject()).localRect.width;
    const float width = shown.preferredWidth();
    if (room > 0 && width > room) shown.fontSize = baseFontSize_ * room / width;
}

void InputField::RefreshDisplay() {
    if (Text* shown = textComponent.get()) {
        shown->text = text_;
        FitText(*shown);
        // Counted from the last caret move: at 0.7 s the caret is hidden, at 1.2 s the remainder
        // is 0.2 and it shows again.
        const double since = world().time().unscaledTime - editStart_;
        const bool caretOn =
            editing_ && std::fmod(since, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
        shown->caretByte = caretOn ? static_cast<long>(caret_) : -1;
        shown->caretColor = caretColor;
        const bool selecting = editing_ && caret_ != anchor_;
        shown->selectionStart = selecting ? static_cast<long>(std::min(caret_, anchor_)) : -1;
        shown->selectionEnd = selecting ? static_cast<long>(std::max(caret_, anchor_)) : -1;
        shown->selectionColor = selectionColor;
    }
    if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace pw
