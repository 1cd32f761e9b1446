#pragma once
// Typed text on its way from the window to the input field being edited.
// A world service: `world.Service<pw::TextInputEvents>()`.
//
// The window layer pushes what the user types (UTF-8 text, Backspace,
// Enter) and reads `wantsTextInput()` each frame to start or stop the
// system's text input (the on-screen keyboard on a phone). Events pushed
// while no field is being edited are dropped.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace pw {

class TextInputEvents {
  public:
    struct Event {
        enum class Kind { Text, Backspace, Enter };
        Kind kind = Kind::Text;
        std::string text;  // Kind::Text only
    };

    // ---- The window layer --------------------------------------------------
    void PushText(std::string utf8);
    void PushBackspace();
    void PushEnter();
    // A live input field is being edited.
    bool wantsTextInput() const;

    // ---- Input fields ------------------------------------------------------
    // Makes `field` the one receiving text (ends nobody else's edit: the
    // field that loses it finds out from IsFocused).
    void Focus(const Ref<Component>& field);
    // Stops sending text to `field` if it has it.
    void Release(const Component& field);
    bool IsFocused(const Component& field) const;
    // The events pushed since the last call, oldest first.
    std::vector<Event> Take();

  private:
    Ref<Component> focus_;
    std::vector<Event> pending_;
};

}  // namespace pw
