/*
 * Assembles the game's sound objects: a controller with one music source and a set of effect
 * sources as its children, plus a separate source for the missed sound. Clips are fetched by name
 * from the shared bank and stored in the controller's fields. The volume sliders are then tied to
 * the controller, so moving one calls its volume setter.
 */
#include "scenes/kit/sound_rig.hpp"

#include "audio/sound_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/slider.hpp"
#include "scenes/generated/sound_bank.hpp"

namespace scenes {

pw::Ref<SoundController> BuildSoundController(pw::World& world, pw::Ref<pw::Slider> musicSlider,
                                              pw::Ref<pw::Slider> effectsSlider) {
    const SoundBank& bank = SoundBank::Shared();
    auto object = world.CreateObject("SoundController");
    auto music = world.CreateObject("Music", object)->AddComponent<pw::AudioSource>();
    auto sound = object->AddComponent<SoundController>();
    sound->musicSource = music;
    for (int i = 0; i < kEffectSources; ++i) {
        sound->soundSources.push_back(world.CreateObject("Effects" + std::to_string(i), object)
                                          ->AddComponent<pw::AudioSource>());
    }
    sound->UIButton = bank.Get("UIButton");
    sound->arrowShots = {bank.Get("ArrowShot1"), bank.Get("ArrowShot2"), bank.Get("ArrowShot3")};
    sound->arrowHitTarget = bank.Get("ArrowHitTarget");
    sound->arrowHitGround = bank.Get("ArrowHitGround");
    sound->arrowHitPole = bank.Get("ArrowHitPole");
    sound->bowString = bank.Get("BowString");
    sound->hitTarget = bank.Get("HitTarget");
    sound->hitBullsEye = bank.Get("HitBullsEye");
    sound->bonusOpen = bank.Get("BonusOpen");
    sound->newRecord = bank.Get("NewRecord");
    sound->gameOver = bank.Get("GameOver");
    sound->SuccessSound = bank.Get("Success");
    sound->tracks = {bank.Get("Track1"), bank.Get("Track2"), bank.Get("Track3")};
    sound->musicVolumeSlider = musicSlider;
    sound->soundVolumeSlider = effectsSlider;
    pw::Ref<SoundController> target = sound;
    // Either slider may be null, and its handler is then left out. Handlers are appended, so a
    // second controller built on the same slider would add to the first one's handler, not replace
    // it.
    if (pw::Slider* slider = musicSlider.get()) {
        slider->onValueChanged.push_back([target](float v) {
            // Looks the controller up at each change and does nothing if the reference yields
            // null.
            if (auto* s = target.get()) s->SetMusicVolume(v);
        });
    }
    if (pw::Slider* slider = effectsSlider.get()) {
        slider->onValueChanged.push_back([target](float v) {
            if (auto* s = target.get()) s->SetSoundVolume(v);
        });
    }
    return sound;
}

// This source stands outside the controller, which gets no reference to it here. The clip is only
// assigned, not played.
void AddMissedSound(pw::World& world) {
    auto source = world.CreateObject("MissedSound")->AddComponent<pw::AudioSource>();
    source->SetClip(SoundBank::Shared().Get("Missed"));
}

}  // namespace scenes
