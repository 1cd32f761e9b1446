#pragma once
// Keeps another object's active flag in step with this one's: the store's
// 3D slingshots show while the store panel does.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace scenes::menu {

class ShowWith : public pw::Component {
  public:
    pw::Ref<pw::SceneObject> target;

  protected:
    void OnEnable() override {
        if (target) target->SetActive(true);
    }
    void OnDisable() override {
        if (target) target->SetActive(false);
    }
};

}  // namespace scenes::menu
