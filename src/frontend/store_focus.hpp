#pragma once
// `StoreFocus`: when a game scene sent the player to the store because its
// slingshot was the wrong one, the store opens on the card of the slingshot
// that scene asks for: that card is marked, a line says what to do with it
// (buy, equip), and once it is equipped a button plays that same Arcade
// level or mode again in one press. A store opened from the menu itself is
// left as it is.

#include <array>

#include "frontend/slingshot_rules.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class Text;
}

class StoreFocus : public pw::Component {
  public:
    // The mark on each card (element 0 for slingshot 1); placed hidden.
    std::array<pw::Ref<pw::SceneObject>, frontend::kSlingshotCount> CardMarks;
    // What to do with the marked slingshot, on its bar under the store's title.
    pw::Ref<pw::SceneObject> FocusBar;
    pw::Ref<pw::Text> Focus_Text;
    // Plays the scene that asked again; shown once its slingshot is equipped.
    pw::Ref<pw::SceneObject> ReturnButton;
    pw::Ref<pw::Text> ReturnLabel;

    // The slingshot the store is open on: 1-3, 0 for none.
    int focus() const { return focus_; }

  protected:
    void OnEnable() override;
    void OnFrame() override;

  private:
    void Show();

    int focus_ = 0;
    int mode_ = 0;
    int level_ = 0;
};
