#pragma once
// Keeps other objects' active flags in step with this one's: the store's
// 3D slingshots show while the store panel does, and the main screen and
// its backdrop step aside meanwhile.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace scenes::menu {

class ShowWith : public pw::Component {
  public:
    pw::Ref<pw::SceneObject> target;
    std::vector<pw::Ref<pw::SceneObject>> hidden;

  protected:
    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

  private:
    void Apply(bool shown) {
        if (target) target->SetActive(shown);
        for (const auto& object : hidden) {
            if (object) object->SetActive(!shown);
        }
    }
};

}  // namespace scenes::menu
