#include "scenery/target.hpp"

#include <string>

#include "platform/core/scene_object.hpp"
#include "platform/device/log.hpp"
#include "platform/render/animator.hpp"

pw::Animator* Target::Carrier() {
    if (!thisAnimator) thisAnimator = gameObject().GetComponent<pw::Animator>();
    return thisAnimator.get();
}

// The animator is taken, and set to half speed, when the target is created
// rather than at its start: a mode controller whose start panel is skipped
// chooses the motion during the scene's start hooks, possibly before this
// one's, and that choice must stand.
void Target::OnCreate() {
    if (pw::Animator* animator = Carrier()) animator->SetSpeed(kStartSpeed);
}

void Target::OnStart() {
    if (!Carrier())
        pw::Log::Warning("target '" + gameObject().name() + "' has no animator; it stays still");
}

void Target::SetTargetMode(int mode_id) {
    if (mode_id < 1 || mode_id > kModeCount) return;
    if (pw::Animator* animator = Carrier()) animator->Play("target_" + std::to_string(mode_id));
}

void Target::SetTargetSpeed(float newSpeed) {
    if (pw::Animator* animator = Carrier()) animator->SetSpeed(newSpeed);
}
