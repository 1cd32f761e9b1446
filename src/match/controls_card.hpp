#pragma once
// `ControlsCard`: a short card that tells a new player how to throw. It
// stands beside the field from the moment play starts until the player's
// first throw in this mode (stepping aside while a pull is in progress),
// and never again once that throw has been made on this install (a
// preference of its own per mode). The pause panel's controls button
// brings it back in the place of the pause panel's box, with a close
// button.
//
// The card only watches the match: in play it takes no press (a pull that
// starts on it pulls the sling), starts and stops no clock and changes no
// rule.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class RectTransform;
}

class ControlsCard : public pw::Component {
  public:
    // The preference that holds 1 once a stone has been thrown in `mode`
    // (1 Arcade, 2 Time Attack, 3 Distance); null for another mode.
    static const char* SeenKeyFor(int mode);

    // Where the card stands: a point of the canvas and the offset from it.
    struct Placement {
        pw::Vector2 anchor;
        pw::Vector2 position;
    };

    // The card, hidden until it is due.
    pw::Ref<pw::SceneObject> Card;
    pw::Ref<pw::RectTransform> cardRect;
    // Beside the field before the first throw, in each view (the side view
    // has the sling where the first-person view has open ground); over the
    // pause panel when called.
    Placement inPlay{};
    Placement inSideView{};
    Placement overPause{};
    // Its close button, shown only when the card was called from the pause panel.
    pw::Ref<pw::SceneObject> CloseButton;
    // The pause panel's box, put away while the card stands in its place.
    pw::Ref<pw::SceneObject> PauseBox;
    // Panels that hide the card while they are up (the wrong-slingshot panel).
    std::vector<pw::Ref<pw::SceneObject>> coveredBy;
    // The scene's mode, as `SeenKeyFor` numbers it.
    int mode = 0;

    ControlsCard();

    // The pause panel's controls button: the card over the pause panel.
    void Show_Controls();
    // The card's close button (and resuming play) put it away again.
    void Hide_Controls();

    // The card is due before the first throw on this visit's start.
    bool firstVisit() const { return firstVisit_; }

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnAfterFrame() override;

  private:
    void Thrown();
    void Sync();
    bool Covered() const;

    bool firstVisit_ = false;
    bool thrown_ = false;
    bool recalled_ = false;
};
