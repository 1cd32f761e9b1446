#pragma once
// A scene with a sound controller, run headless on the null audio backend:
// its music source, a pool of effect sources and short clips made here, so
// that tracks end within a few frames. Optionally a match controller with a
// stand-in mode that starts play (a game scene) or leaves its start panel up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_controller.hpp"
#include "match/game_controller.hpp"
#include "persistence/data_file_format.hpp"
#include "persistence/io.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "platform/storage/files.hpp"
#include "platform/ui/slider.hpp"
#include "support/log_capture.hpp"
#include "support/settings_file.hpp"
#include "support/temp_dir.hpp"

namespace soundtest {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kSampleRate = 1000;

inline pw::ClipRef Clip(const std::string& name, double seconds) {
    return pw::AudioClip::Make(
        name, kSampleRate,
        std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate), 0.2f));
}

// Answers the match controller's start-up like a mode controller.
class StandInMode : public pw::Component {
  public:
    explicit StandInMode(bool startAtOnce) {
        Expose("ShowPanelStart", [this, startAtOnce] {
            if (startAtOnce) GameController::data->StartPlay();
        });
    }
};

struct SceneSetup {
    std::vector<double> trackSeconds{0.5, 0.5, 0.5};
    int effectSources = 3;
    bool match = false;
    bool playStartsAtOnce = true;
    bool arrowShots = true;
};

class SoundTest : public ::testing::Test {
  protected:
    ~SoundTest() override { world.reset(); }

    // Builds the scene in a fresh world, seeds the game's random generator
    // and runs the first frame (start-up).
    void Start(const SceneSetup& setup = {}, std::uint64_t seed = 7) {
        world = std::make_unique<pw::World>();
        world->SetDataFolder(dir.path().string());
        {
            pw::World::BuildScope build(*world);
            world->CreateObject("IO")->AddComponent<IO>();
            if (setup.match) {
                auto object = world->CreateObject("GameController");
                object->AddComponent<GameController>();
                object->AddComponent<StandInMode>(setup.playStartsAtOnce);
            }
            // Laid out as the scenes lay it out: the music source first.
            auto object = world->CreateObject("SoundController");
            auto music = world->CreateObject("Music", object)->AddComponent<pw::AudioSource>();
            auto sound = object->AddComponent<SoundController>();
            sound->musicSource = music;
            for (int i = 0; i < setup.effectSources; ++i) {
                sound->soundSources.push_back(
                    world->CreateObject("Effects" + std::to_string(i), object)
                        ->AddComponent<pw::AudioSource>());
            }
            for (std::size_t i = 0; i < setup.trackSeconds.size(); ++i)
                sound->tracks.push_back(Clip("Track" + std::to_string(i), setup.trackSeconds[i]));
            originalTracks = sound->tracks;
            const pw::ClipRef effect = Clip("effect", 1.0);
            for (pw::ClipRef* clip :
                 {&sound->UIButton, &sound->arrowHitTarget, &sound->arrowHitGround,
                  &sound->arrowHitPole, &sound->bowString, &sound->hitTarget, &sound->hitBullsEye,
                  &sound->bonusOpen, &sound->newRecord, &sound->gameOver, &sound->SuccessSound}) {
                *clip = effect;
            }
            if (setup.arrowShots) sound->arrowShots = {effect, effect};
            sound->musicVolumeSlider =
                world->CreateObject("MusicSlider", object)->AddComponent<pw::Slider>();
            sound->soundVolumeSlider =
                world->CreateObject("EffectsSlider", object)->AddComponent<pw::Slider>();
        }
        pw::Random::Seed(seed);
        Frame();
    }

    void Frame() { world->Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    SoundController& sound() { return *SoundController::data; }
    pw::AudioSource& music() { return *sound().musicSource; }
    pw::AudioSource& effects(std::size_t i) { return *sound().soundSources[i]; }
    pw::AudioSystem& audio() { return world->Service<pw::AudioSystem>(); }

    // Runs frames until the music source plays another clip (or `limit`
    // frames pass); returns the clip then playing.
    pw::ClipRef NextTrackHeard(int limit = 600) {
        const pw::ClipRef now = music().clip();
        for (int i = 0; i < limit && music().clip() == now; ++i)
            Frame();
        return music().clip();
    }

    void StoreSettings(const IODataFile& record) const { pwtest::StoreSettings(dir, record); }
    IODataFile SavedSettings() const { return pwtest::SavedSettings(dir); }

    std::vector<pw::ClipRef> originalTracks;
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    std::unique_ptr<pw::World> world;
};

}  // namespace soundtest
