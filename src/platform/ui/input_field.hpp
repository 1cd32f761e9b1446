#pragma once
// A one-line text field. A press on it starts editing with the whole text
// selected, so typing replaces it; a press on a field already being edited
// puts the caret at the pressed point. Typed text from the TextInputEvents
// service replaces the selection or goes in at the caret. The keys:
// Backspace and Delete remove the selection or the character (a whole UTF-8
// code point) before / after the caret; Left and Right move the caret (or
// drop the selection at its start / end); Home and End go to the start and
// end; Ctrl+A selects all, Ctrl+C copies the selection to the clipboard and
// Ctrl+V pastes over it. Return, Tab and Escape end the edit, as does
// selecting anything else. Each ended edit fires onEndEdit.
//
// The text is shown on one line in `textComponent` with the selection's band
// and a blinking caret while editing, its font made smaller when the text
// would not fit the width otherwise; `placeholder` shows while the text is
// empty.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_input_events.hpp"

namespace pw {

class InputField : public Selectable {
  public:
    // Half a blink: the caret is shown, then hidden, this long each.
    static constexpr double kCaretBlinkSeconds = 0.5;

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    // The most characters (code points) the text may hold; 0: no limit.
    int characterLimit = 0;
    Color caretColor = Color::FromBytes(50, 50, 50);
    Color selectionColor = Color::FromBytes(120, 170, 255, 150);
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; fires onValueChanged when it changes. The
    // caret goes to the end, with nothing selected.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // The caret and the other end of the selection, bytes of text(); equal
    // when nothing is selected.
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    std::string_view selectedText() const;

    bool isFocused() const;
    void ActivateInputField();
    // Ends the edit (firing onEndEdit) if one is going on.
    void DeactivateInputField();

    void OnPointerDown(const PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void Set(std::string text, bool notify);
    // Replaces the selection with the acceptable characters of `typed`
    // (as many as the limit leaves room for); the caret goes after them.
    void Insert(std::string_view typed);
    // Removes the selection, or the character before (`forward` false) or
    // after the caret.
    void Erase(bool forward);
    void OnKey(const TextInputEvents::Event& key);
    void MoveCaret(std::size_t to);
    void RefreshDisplay();
    // One line, at the shown text's own font size or smaller, so it fits.
    void FitText(Text& shown);

    std::string text_;
    std::size_t caret_ = 0, anchor_ = 0;
    bool editing_ = false;
    double editStart_ = 0.0;
    // The frame the edit began in: the press that began it selects all
    // rather than placing the caret.
    long focusFrame_ = -1;
    // The shown text's font size as placed, and the text last fitted.
    float baseFontSize_ = 0;
    bool fitted_ = false;
    std::string fittedText_;
};

}  // namespace pw
