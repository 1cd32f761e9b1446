#pragma once
// `EnvironmentScript`: places the Arcade level's backdrop when the scene is
// created. The selected level picks one of two scenery pieces (object
// templates) and one of three anchors; the copy takes the anchor's world
// position and rotation and has no parent. Levels outside 1..20 get none.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class EnvironmentScript : public pw::Component {
  public:
    // Template names.
    std::string Environment1;
    std::string Environment2;
    pw::Ref<pw::SceneObject> point1;
    pw::Ref<pw::SceneObject> point2;
    pw::Ref<pw::SceneObject> point3;

  protected:
    void OnCreate() override;
};
