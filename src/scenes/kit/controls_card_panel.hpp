#pragma once
// The controls card of a game scene (how to hold, aim and throw, and the
// keys), the pause panel's button that calls it back, and its component.

#include "platform/core/world.hpp"
#include "scenes/kit/ui_kit.hpp"

class ControlsCard;
class SlingShotSelected;

namespace scenes {

struct MatchHud;

// Builds the card on the match canvas (after the pause panel, so a card
// called from it lies on top) and puts its button into `pauseBox`. The
// scene sets the card's mode and the panels that hide it.
pw::Ref<ControlsCard> BuildControlsCard(pw::World& world, UiKit& ui,
                                        pw::Ref<pw::SceneObject> pauseBox,
                                        const Place& buttonPlace);
// Gives the card its scene's mode (whose first throw it waits for) and
// keeps it under the wrong-slingshot panel while that is up.
void GuideFirstThrow(const MatchHud& hud, int mode, const pw::Ref<SlingShotSelected>& check);

}  // namespace scenes
