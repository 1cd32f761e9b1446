#pragma once
// Input a test queues for a world's next frame, handed to the world as the
// window hands over what the player did: pointer events, key presses and
// releases, typed text, a pad's events. The queue empties into each frame
// it feeds.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_event.hpp"

namespace pwtest {

class QueuedInput {
  public:
    // Makes this queue `world`'s input; it is to outlive the world's frames.
    void FeedInto(pw::World& world) {
        world.SetInputFeeder([this](double, pw::Input& input) {
            for (const pw::InputEvent& e : queued_)
                input.Apply(e);
            queued_.clear();
        });
    }

    // Any event as it is (a pad's, say).
    void Push(const pw::InputEvent& event) { queued_.push_back(event); }
    void Pointer(pw::InputEvent::Type type, pw::ViewportPoint at) { Push({0.0, type, at}); }
    // A key's press (`down`) or release.
    void Key(pw::Key key, bool down) {
        pw::InputEvent e;
        e.type = pw::InputEvent::Type::Key;
        e.key = key;
        e.pressed = down;
        Push(e);
    }
    void Text(std::string text) {
        pw::InputEvent e;
        e.type = pw::InputEvent::Type::Text;
        e.text = std::move(text);
        Push(e);
    }

  private:
    std::vector<pw::InputEvent> queued_;
};

}  // namespace pwtest
