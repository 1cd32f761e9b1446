#pragma once
// Keeps the main camera from being seen passing through the sling. After a
// first-person launch the camera follows the stone from behind, and the
// stone's path runs through the fork: while the camera is free of the rig
// and within `radius` of it, the sling's model and band are not drawn, so
// the launch shows the stone leaving, not the fork rushing at the eye.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace scenes {

class CameraClearance : public pw::Component {
  public:
    static constexpr float kDefaultRadius = 6.0f;

    // What is hidden: the model's renderers and the band's.
    std::vector<pw::Ref<pw::SceneObject>> parts;
    float radius = kDefaultRadius;

    bool hidden() const { return hidden_; }

  protected:
    void OnAfterFrame() override;

  private:
    void Show(bool visible);

    bool hidden_ = false;
};

}  // namespace scenes
