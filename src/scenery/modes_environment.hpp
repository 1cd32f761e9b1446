#pragma once
// `ModesEnvironment`: places the backdrop of a Time Attack or Distance
// scene when the scene is created: one copy of `Environment` at `Point`'s
// world position and rotation, with no parent, whatever the level or mode.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ModesEnvironment : public pw::Component {
  public:
    std::string Environment;  // template name
    pw::Ref<pw::SceneObject> Point;

  protected:
    void OnCreate() override;
};
