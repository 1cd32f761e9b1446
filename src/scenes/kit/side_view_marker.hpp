#pragma once
// A flat picture of a ring board that faces the side camera. Seen from the
// side a board is edge-on, a thin stick; this marker, a miniature of its
// rings in the plane the side view looks at, shows where the board stands.
// It follows its parent (the board) at `offset` in world axes, keeps facing
// -z (the side camera) however the board turns, and shows only in the side
// view of a match: in first-person view the board's own face reads, and the
// marker stays out of the way. It has no collider.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace scenes {

class SideViewMarker : public pw::Component {
  public:
    // Behind the plane of flight (away from the side camera), so a stone
    // passing the board is drawn in front of the marker.
    static inline const pw::Vector3 kDefaultOffset{0.0f, 0.0f, 0.45f};

    pw::Ref<pw::SceneObject> face;  // what is shown and hidden
    pw::Vector3 offset = kDefaultOffset;

    bool shown() const { return shown_; }

  protected:
    void OnStart() override;
    void OnAfterFrame() override;

  private:
    void Place();
    bool shown_ = false;
};

}  // namespace scenes
