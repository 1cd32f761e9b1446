#pragma once
// The hands of the player made of code: what it means to do (press a
// widget, pull, aim the pull, let go, switch the view) turned into the
// events a person's mouse, keyboard or game controller would send, applied
// to the Input as the window applies them. With the pointer a pull is a
// drag from the middle of the screen and a widget is tapped where it lies;
// with keys Space pulls, the arrows move the pull's offset at their steady
// rate, V switches the view and Tab/Return walk and press the interface's
// focus; with a pad the right trigger pulls, the left stick's deflection
// sets the offset, Y switches the view and the right shoulder/A walk and
// press the focus. A pull by keys or a pad stands for the drag from the
// action layer's origin that the pointer would make, so the three aim alike.

#include <optional>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_event.hpp"

namespace pw {
class World;
}  // namespace pw

namespace app {

enum class Hands { Pointer, Keys, Pad };

// "pointer", "keys", "pad"; empty for any other name.
std::optional<Hands> HandsFromName(std::string_view name);
const char* HandsName(Hands hands);

class BotHands {
  public:
    BotHands(pw::World& world, Hands hands) : world_(world), hands_(hands) {}

    Hands kind() const { return hands_; }

    // Before the bot's first move of each frame: a pad is plugged in first.
    void BeginFrame(pw::Input& input);

    // Presses the widget named `widget` (the pointer on it; keys or a pad
    // move the focus one step towards it, or press it once it has the
    // focus). False, and nothing sent, when it cannot be pressed now.
    bool TapDown(pw::Input& input, const char* widget);
    // Asks for the other view (the pointer taps the view button).
    bool SwitchViewDown(pw::Input& input);
    // Lets go of what the last tap or view switch pressed.
    void TapUp(pw::Input& input);

    // Starts a pull at the drag's origin.
    void PullDown(pw::Input& input);
    // Moves the pull towards the drag that ends at `at` (viewport fractions).
    void AimAt(pw::Input& input, pw::Vector2 at);
    // The pull stands where the last AimAt asked (held arrow keys take time
    // to get there; the pointer and the stick are there at once).
    bool AimReached() const;
    // Lets go of the pull (and of the aim).
    void PullUp(pw::Input& input);

  private:
    void Send(pw::Input& input, pw::InputEvent event);
    void Key(pw::Input& input, pw::Key key, bool down);
    void Button(pw::Input& input, pw::PadButton button, bool down);
    void Axis(pw::Input& input, pw::PadAxis axis, float value);
    void Pointer(pw::Input& input, pw::InputEvent::Type type, pw::Vector2 at);
    // Holds the arrow of one axis (plus, minus, or neither: `dir` 1, -1, 0).
    void HoldArrow(pw::Input& input, int& held, int dir, pw::Key plus, pw::Key minus);

    pw::World& world_;
    Hands hands_;
    bool plugged_ = false;
    pw::Vector2 at_{0.5f, 0.5f};             // the pointer's last point
    pw::Vector2 goal_{0.5f, 0.5f};           // the drag the aim is asked to stand for
    std::optional<pw::InputEvent> release_;  // what TapUp lets go
    int heldX_ = 0, heldY_ = 0;              // the arrows held: 1 plus, -1 minus
    float stickX_ = 0, stickY_ = 0;          // the stick's last values sent
};

}  // namespace app
