#pragma once
// A soft glow behind each target of the level in first-person view. From
// the sling the targets stand 30 to 75 m off, all in the plane of flight
// and so in one column at the middle of the view: a bottle is a few pixels
// wide and a plate hardly more, the colour of the field behind them. Each
// ring board and each intact breakable object gets a pale disc turned to
// the camera, just behind it and at least `minHeight` of the view's height
// across (a little larger than the target when it is near), so the
// target's outline stands out against it. The glows are drawn only: no
// collider, nothing a stone can touch, no score. They show in first-person
// view while a stone waits on the sling, and leave a target once it breaks.
//
// The targets are found under `field` (the level builds them at its start,
// so it is asked on the first frames): every object carrying `destruction`
// and every object whose children include scoring rings.

#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

class AdaptiveCamera;
class destruction;

namespace scenes {

class TargetHalos : public pw::Component {
  public:
    static constexpr float kDefaultMinHeight = 0.045f;  // of the view's height
    static constexpr float kDefaultGrowth = 1.3f;       // times the target's own radius

    pw::Ref<AdaptiveCamera> camera;
    std::function<pw::SceneObject*()> field;
    float minHeight = kDefaultMinHeight;
    float growth = kDefaultGrowth;

    struct Halo {
        pw::Ref<pw::SceneObject> target;
        pw::Ref<destruction> breakable;  // none for a ring board
        pw::Ref<pw::SceneObject> glow;
    };
    const std::vector<Halo>& halos() const { return halos_; }

  protected:
    void OnAfterFrame() override;

  private:
    void Build(pw::SceneObject& root);
    bool built_ = false;
    std::vector<Halo> halos_;
};

}  // namespace scenes
