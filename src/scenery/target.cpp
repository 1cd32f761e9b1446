/*
 * Drives the animator that sits on the same object: mode calls play one of its states by name,
 * speed calls set its playback rate, and both do nothing while the reference is empty.
 */
#include "scenery/target.hpp"

#include <string>

#include "platform/core/scene_object.hpp"
#include "platform/device/log.hpp"
#include "platform/render/animator.hpp"

void Target::OnStart() {
    // Looked up once, here, so a mode or speed set before this step has no effect.
    thisAnimator = gameObject().GetComponent<pw::Animator>();
    if (pw::Animator* animator = thisAnimator.get()) {
        animator->SetSpeed(kStartSpeed);
    } else {
        pw::Log::Warning("target '" + gameObject().name() + "' has no animator; it stays still");
    }
}

void Target::SetTargetMode(int mode_id) {
    if (mode_id < 1 || mode_id > kModeCount) return;
    if (pw::Animator* animator = thisAnimator.get()) {
        animator->Play("target_" + std::to_string(mode_id));
    }
}

void Target::SetTargetSpeed(float newSpeed) {
    if (pw::Animator* animator = thisAnimator.get()) animator->SetSpeed(newSpeed);
}
