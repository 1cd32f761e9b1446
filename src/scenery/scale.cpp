/*
 * Scales emitters from a stored baseline, never from their present values. The baseline is a set
 * of arrays parallel to particleEmitters, filled by the first UpdateScale() call.
 */
#include "scenery/scale.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/render/particle_emitter.hpp"

Scale::Scale() {
    Expose("UpdateScale", &Scale::UpdateScale);
}

void Scale::Capture() {
    const std::size_t n = particleEmitters.size();
    minsize.assign(n, 0.0f);
    maxsize.assign(n, 0.0f);
    worldvelocity.assign(n, {});
    localvelocity.assign(n, {});
    rndvelocity.assign(n, {});
    scaleBackUp.assign(n, pw::Vector3::one());
    for (std::size_t i = 0; i < n; ++i) {
        const pw::ParticleEmitter* e = particleEmitters[i].get();
        if (!e) continue;
        minsize[i] = e->startSize.min;
        maxsize[i] = e->startSize.max;
        worldvelocity[i] = e->worldVelocity;
        localvelocity[i] = e->localVelocity;
        rndvelocity[i] = e->randomVelocity;
        scaleBackUp[i] = e->transform().localScale();
    }
}

void Scale::UpdateScale() {
    // The baseline has to be taken before the loop below writes scaled values into the emitters.
    if (firstUpdate) Capture();
    // With 3 emitters captured and 5 now listed, only the first 3 are scaled. Entries are matched
    // by index, so the list's order must not change after the capture.
    const std::size_t n = std::min(particleEmitters.size(), minsize.size());
    for (std::size_t i = 0; i < n; ++i) {
        pw::ParticleEmitter* e = particleEmitters[i].get();
        if (!e) continue;
        // A captured 0.5 becomes 1 at scale 2 and then 1.5 at scale 3, not 3.
        e->startSize.min = minsize[i] * scale;
        e->startSize.max = maxsize[i] * scale;
        e->worldVelocity = worldvelocity[i] * scale;
        e->localVelocity = localvelocity[i] * scale;
        e->randomVelocity = rndvelocity[i] * scale;
        e->transform().SetLocalScale(scaleBackUp[i] * scale);
    }
    firstUpdate = false;
}
