/*
 * Runs a timed shutdown of the emitters from one routine started in OnStart, both waits in
 * sequence.
 */
#include "scenery/destroy_rubble.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/effect_wait.hpp"

void DestroyRubble::OnStart() {
    if (particleEmitters.empty())
        pw::Log::Warning("DestroyRubble on \"" + gameObject().name() + "\" has no emitters");
    StartRoutine(Run());
}

pw::Routine DestroyRubble::Run() {
    co_await scenery::Wait(time);
    // The list is tested again after the wait, so emitters added meanwhile count; leaving here
    // skips the removal too.
    if (particleEmitters.empty()) co_return;
    if (auto* first = particleEmitters[0].get()) first->SetEmission(false);
    co_await scenery::Wait(maxTime);
    if (particleEmitters.size() > 1) {
        if (auto* second = particleEmitters[1].get()) second->SetEmission(false);
    }
    world().Destroy(gameObject());
}
