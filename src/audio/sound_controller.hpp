#pragma once
// `SoundController`: the background music and the sound effects of a scene.
// The music is a playlist shuffled at scene start and played track after
// track (waiting while a match is not in play); effects go to a small pool
// of pre-placed sources so that several can sound at once. Every other
// component asks for effects through `SoundController::data`.

#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace pw {
class AudioSource;
class Slider;
}  // namespace pw

class SoundController : public pw::Component {
  public:
    pw::Ref<pw::AudioSource> musicSource;
    // The effect pool; an effect goes to the first idle source.
    std::vector<pw::Ref<pw::AudioSource>> soundSources;
    pw::ClipRef UIButton;
    std::vector<pw::ClipRef> arrowShots;
    pw::ClipRef arrowHitTarget;
    pw::ClipRef arrowHitGround;
    pw::ClipRef arrowHitPole;
    pw::ClipRef bowString;
    pw::ClipRef hitTarget;
    pw::ClipRef hitBullsEye;
    pw::ClipRef bonusOpen;
    pw::ClipRef newRecord;
    pw::ClipRef gameOver;
    pw::ClipRef SuccessSound;
    // The playlist, reordered in place by the shuffle at start.
    std::vector<pw::ClipRef> tracks;
    // Index in `tracks` of the track now playing.
    int track_id = 0;
    // The most recently created controller.
    static inline pw::Ref<SoundController> data;
    pw::Ref<pw::Slider> musicVolumeSlider;
    pw::Ref<pw::Slider> soundVolumeSlider;

    SoundController();

    void PlayUIButton();
    void PlayArrowShot();
    void PlayArrowHitTarget();
    void PlayArrowHitPole();
    void PlayArrowHitGround();
    void PlayHitTarget();
    void PlayHitBullsEye();
    void PlayBonusOpen();
    void PlayNewRecord();
    void LevelCompleteSound();
    void PlayGameOver();
    // Plays the clip once on the first idle effect source; dropped when all are busy.
    void PlaySound(const pw::ClipRef& clip);

    void PlayNextTrack();
    void SetMusicVolume(float newVolume);
    void SetSoundVolume(float newVolume);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void ShuffleTracks();
};
