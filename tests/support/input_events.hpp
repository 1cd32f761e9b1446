#pragma once
// The input events tests hand to an Input or a world, each built as the
// window would send it: a key's press or release, typed text, a pad's
// button, axis and plugging.

#include <string>
#include <utility>

#include "platform/input/input_event.hpp"

namespace pwtest {

inline pw::InputEvent KeyEvent(pw::Key key, bool pressed) {
    return pw::InputEvent::KeyChange(key, pressed);
}

inline pw::InputEvent TextEvent(std::string text) {
    pw::InputEvent e;
    e.type = pw::InputEvent::Type::Text;
    e.text = std::move(text);
    return e;
}

inline pw::InputEvent PadButtonEvent(pw::PadButton button, bool pressed) {
    return pw::InputEvent::PadButtonChange(button, pressed);
}

// A stick's or a trigger's value, -1..1 (triggers 0..1).
inline pw::InputEvent PadAxisEvent(pw::PadAxis axis, float value) {
    return pw::InputEvent::PadAxisChange(axis, value);
}

// A pad connected (`added`) or gone away.
inline pw::InputEvent PadPlugEvent(bool added) {
    pw::InputEvent e;
    e.type = added ? pw::InputEvent::Type::PadAdded : pw::InputEvent::Type::PadRemoved;
    return e;
}

}  // namespace pwtest
