/*
 * Cycles dark pause, flash, thunder and dark again in one endless routine tied to the component
 * being enabled. Enabling restarts the cycle from the dark pause.
 */
#include "scenery/lightning.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "scenery/effect_volume.hpp"
#include "scenery/effect_wait.hpp"

void Lightning::OnEnable() {
    // The engine stops a routine on disable; this keeps one routine even if
    // a routine somehow outlived it.
    StopAllRoutines();
    StartRoutine(Storm());
}

void Lightning::OnDisable() {
    // The routine may be stopped in the middle of a flash and then never reaches its own
    // switch-off.
    SetFlash(false);
}

pw::Routine Lightning::Storm() {
    for (;;) {
        co_await scenery::Wait(pw::Random::Range(lightningOffMin, lightningOffMax));
        SetFlash(true);
        ++flashes_;
        co_await scenery::Wait(pw::Random::Range(soundDelayMin, soundDelayMax));
        PlayThunder();
        // The flash stays lit for the sound delay plus this wait: 0.3 s to 2.1 s with the
        // defaults.
        co_await scenery::Wait(pw::Random::Range(lightningOnMin, lightningOnMax));
        SetFlash(false);
    }
}

void Lightning::SetFlash(bool on) {
    if (pw::SceneObject* flash = lightning.get()) flash->SetActive(on);
}

void Lightning::PlayThunder() {
    if (Thunder.empty()) return;
    // The upper bound has to be exclusive, since a draw equal to the size would index past the
    // last clip.
    const int k = pw::Random::Range(0, static_cast<int>(Thunder.size()));
    auto source = gameObject().GetComponent<pw::AudioSource>();
    const pw::ClipRef& clip = Thunder[static_cast<std::size_t>(k)];
    if (!source || !clip) return;
    source->SetVolume(scenery::EffectVolume());
    source->PlayOneShot(clip);
    ++thunders_;
    pw::Log::Info("Thunder");
}
