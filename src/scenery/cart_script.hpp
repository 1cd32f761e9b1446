#pragma once
// `CartScript`: shuttles a cart between two waypoints. The cart rests until
// it enters one of the two trigger zones named "t1" and "t2"; entering "t1"
// sends it towards `T2`, entering "t2" sends it back towards `T1`, at one
// unit per second of game time, and sets the spin of its wheels to match.
// It stops at a waypoint it reaches and turns only on entering a zone.
//
// The cart must raise trigger contacts against the zones: give it a
// kinematic Rigidbody carrying a trigger collider on a layer the zones
// meet. A trigger riding on a body is kept awake, so it also notices the
// zone it starts in; a still kinematic body with only solid colliders rests
// and would wait for ever.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class CartScript : public pw::Component {
  public:
    static constexpr const char* kZoneOne = "t1";
    static constexpr const char* kZoneTwo = "t2";
    // World units per second of game time.
    static constexpr float kSpeed = 1.0f;
    // The wheels' `Rotate.rotation.y`, degrees per frame, on the way to T2 / T1.
    static constexpr float kWheelSpinTowardsT2 = 2.0f;
    static constexpr float kWheelSpinTowardsT1 = -2.0f;

    // Each carries a `Rotate`.
    std::vector<pw::Ref<pw::SceneObject>> Wheels;
    pw::Ref<pw::SceneObject> T1;
    pw::Ref<pw::SceneObject> T2;

  protected:
    void OnFrame() override;
    void OnTriggerBegin(pw::SceneObject& other) override;

  private:
    void MoveTowards(const pw::Ref<pw::SceneObject>& waypoint, float maxDistance);
    void SetWheelSpin(float degreesPerFrame);

    bool t1Move = false;  // going to T2 (entered "t1")
    bool t2Move = false;  // going to T1 (entered "t2")
};
