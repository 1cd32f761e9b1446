#pragma once
// Typed text and editing keys on their way to the input field being edited.
// A world service: `world.Service<pw::TextInputEvents>()`.
//
// Everything comes through the Input (the window, a replay or a test apply
// it there): the interface layer installs the Input's typing sink, which
// hands typed text and key presses here while a field has the focus (the
// game then sees none of those presses). The window reads
// `wantsTextInput()` each frame to start or stop the system's text input
// (the on-screen keyboard on a phone). Events pushed while no field is
// being edited are dropped.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/input/input_event.hpp"

namespace pw {

class Input;

class TextInputEvents {
  public:
    struct Event {
        enum class Kind { Text, Key };
        Kind kind = Kind::Text;
        std::string text;           // Kind::Text only
        pw::Key key = Key::Escape;  // Kind::Key only
        bool ctrl = false;          // Kind::Key: Ctrl was held
    };

    // ---- The input's typing sink -------------------------------------------
    // Takes the event for the focused field: typed text, and the press of any
    // key but Ctrl, Shift and F11 (held Ctrl is read from `input`; F11 stays the
    // full-screen key). False, leaving the event to the game, when no field
    // is being edited or for a release.
    bool Offer(const InputEvent& event, const Input& input);

    void PushText(std::string utf8);
    void PushKey(Key key, bool ctrl = false);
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
