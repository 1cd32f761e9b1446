/*
 * Steps a cart towards one waypoint per frame, chosen by the last zone it entered. The trigger
 * callback sets the two direction flags as an exclusive pair and writes the matching spin into the
 * wheels' Rotate components. The frame update only reads the flags, so nothing moves before the
 * first contact.
 */
#include "scenery/cart_script.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "scenery/rotate.hpp"

void CartScript::OnFrame() {
    // At kSpeed 1 a frame of 0.02 s gives a step of 0.02 units, so travel does not depend on the
    // frame rate.
    const float step = kSpeed * world().time().deltaTime;
    if (t1Move) MoveTowards(T2, step);
    if (t2Move) MoveTowards(T1, step);
}

void CartScript::MoveTowards(const pw::Ref<pw::SceneObject>& waypoint, float maxDistance) {
    const pw::SceneObject* target = waypoint.get();
    if (!target) return;
    transform().SetPosition(pw::Vector3::MoveTowards(transform().position(),
                                                     target->transform().position(), maxDistance));
}

void CartScript::OnTriggerBegin(pw::SceneObject& other) {
    if (other.name() == kZoneOne) {
        pw::Log::Info(kZoneOne);
        t1Move = true;
        t2Move = false;
        SetWheelSpin(kWheelSpinTowardsT2);
    } else if (other.name() == kZoneTwo) {
        pw::Log::Info(kZoneTwo);
        t1Move = false;
        t2Move = true;
        SetWheelSpin(kWheelSpinTowardsT1);
    }
}

void CartScript::SetWheelSpin(float degreesPerFrame) {
    for (const auto& wheel : Wheels) {
        pw::SceneObject* w = wheel.get();
        if (!w) continue;
        if (auto spin = w->GetComponent<Rotate>()) spin->rotation.y = degreesPerFrame;
    }
}
