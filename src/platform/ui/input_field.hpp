#pragma once
// A one-line text field. A press on it starts editing: typed text from the
// TextInputEvents service is appended at the end, Backspace removes the last
// character (a whole UTF-8 code point), and Enter ends the edit. Selecting
// anything else also ends it. Each ended edit fires onEndEdit.
//
// The text is shown in `textComponent` with a blinking caret while editing;
// `placeholder` shows while the text is empty.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"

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
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; fires onValueChanged when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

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
    void Insert(std::string_view typed);
    void Backspace();
    void RefreshDisplay();

    std::string text_;
    bool editing_ = false;
    double editStart_ = 0.0;
};

}  // namespace pw
