/*
 * Waits in a routine that only raises a flag; the frame update does the fading once the flag is
 * up.
 */
#include "scenery/fire_fade.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/effect_wait.hpp"

void FireFade::OnStart() {
    StartRoutine(StartFading());
}

pw::Routine FireFade::StartFading() {
    co_await scenery::Wait(smokeDestroyTime);
    destroyEnabled = true;
}

void FireFade::OnFrame() {
    if (!destroyEnabled) return;
    auto emitter = gameObject().GetComponent<pw::ParticleEmitter>();
    pw::Color tint;
    // The lookup is repeated every frame while warned_ limits the log to one line, so an emitter
    // that gains the material later still fades.
    if (!emitter || !emitter->GetTint(kFadedMaterial, tint)) {
        if (!warned_)
            pw::Log::Warning("FireFade on \"" + gameObject().name() +
                             "\" has no emitter with a second material");
        warned_ = true;
        return;
    }
    // At 0.05 a second, an alpha of 1 takes 20 s to reach 0.
    tint.a = std::max(0.0f, tint.a - destroySpeed * world().time().deltaTime);
    emitter->SetTint(kFadedMaterial, tint);
}
