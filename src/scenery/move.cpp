/*
 * Drifts the effect every frame and, once a routine has raised destroyEnabled, lowers the alpha of
 * two emitters. The fade state lives in the emitters' tints, which are read and written back each
 * frame. Only the object's own emitter decides when the effect ends.
 */
#include "scenery/move.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/effect_root.hpp"
#include "scenery/effect_wait.hpp"

namespace {

// The alpha of an emitter's faded tint; false without one.
bool Alpha(const pw::ParticleEmitter* emitter, float& alpha) {
    pw::Color tint;
    if (!emitter || !emitter->GetTint(Move::kFadedMaterial, tint)) return false;
    alpha = tint.a;
    return true;
}

void SetAlpha(pw::ParticleEmitter* emitter, float alpha) {
    pw::Color tint;
    if (!emitter || !emitter->GetTint(Move::kFadedMaterial, tint)) return;
    emitter->SetTint(Move::kFadedMaterial, tint.WithAlpha(alpha));
}

}  // namespace

void Move::OnStart() {
    StartRoutine(StartFading());
}

pw::Routine Move::StartFading() {
    co_await scenery::Wait(smokeDestroyTime);
    destroyEnabled = true;
}

void Move::OnFrame() {
    const float dt = world().time().deltaTime;
    if (const pw::SceneObject* goal = target.get()) {
        // With speed 2 and a frame of 0.02 s the effect covers 4% of the remaining distance. The
        // clamp makes a very long frame land on the goal instead of passing it.
        const float fraction = std::clamp(dt * speed, 0.0f, 1.0f);
        transform().SetPosition(
            pw::Vector3::Lerp(transform().position(), goal->transform().position(), fraction));
    }
    if (destroyEnabled) Fade(dt);
}

void Move::Fade(float dt) {
    auto own = gameObject().GetComponent<pw::ParticleEmitter>();
    pw::ParticleEmitter* stem = smokeStem.get();
    float a = 0.0f, b = 0.0f;
    const bool hasOwn = Alpha(own.get(), a);
    const bool hasStem = Alpha(stem, b);
    if (hasOwn && a > 0.0f) a -= destroySpeed * dt;
    if (hasStem && b > 0.0f) b -= destroySpeedStem * dt;
    // The tints stay at 0 or above; only the effect's end looks past it.
    if (hasStem) SetAlpha(stem, std::max(b, 0.0f));
    if (hasOwn) SetAlpha(own.get(), std::max(a, 0.0f));
    // The unclamped value is tested here: an alpha of 0.01 losing 0.02 is stored as 0 but compared
    // as -0.01, which ends the effect in this frame.
    if (hasOwn && a < 0.0f) world().Destroy(EffectCopy());
}

pw::SceneObject& Move::EffectCopy() {
    // The climb starts at the object itself and stops at the first marker, so nested copies end
    // separately.
    for (pw::SceneObject* o = &gameObject(); o; o = o->parentObject()) {
        if (o->GetComponent<EffectRoot>()) return *o;
    }
    return gameObject();
}
