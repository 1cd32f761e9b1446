#pragma once
// `SlingShotSelected`: in a game scene, shows the equipped slingshot's
// model and, when it is not the one this mode (and Arcade level) asks for,
// the error panel that sends the player to the store. The panel covers the
// screen and takes the pointer, so nothing is thrown under it. Besides the
// message it names the slingshot asked for and says whether the player
// owns it (and, if not, what it costs against the coins held).

#include <array>
#include <string>

#include "frontend/slingshot_rules.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class Text;
}

class SlingShotSelected : public pw::Component {
  public:
    pw::Ref<pw::SceneObject> LoadingScreen;
    pw::Ref<pw::SceneObject> Error_Panel;
    pw::Ref<pw::Text> Error_Text;
    // The three models, element 0 for slingshot 1; placed hidden.
    std::array<pw::Ref<pw::SceneObject>, frontend::kSlingshotCount> Slingshot;
    pw::Ref<pw::SceneObject> Image1;
    pw::Ref<pw::SceneObject> Image2;
    pw::Ref<pw::SceneObject> Image3;
    // "Level 9 needs the Steel slingshot."
    pw::Ref<pw::Text> Needed_Text;
    // Owned: where to equip it; not owned: its price and the coins held.
    pw::Ref<pw::Text> Owned_Text;
    // The mode of the scene this sits in (scene data, so the check never
    // sees the mode of the scene played before).
    int mode = 0;

    SlingShotSelected();

    void Go_To_Store();

  protected:
    void OnStart() override;

  private:
    std::string OwnershipLine(bool owned, int slingshot) const;
};
