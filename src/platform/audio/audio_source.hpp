#pragma once
// A component that plays sounds (2D: no position or distance effects).
//
// It has a main clip, played from its start with `Play`, and any number of
// overlapping one-shots from `PlayOneShot`. Volume and pitch apply to all of
// them, also to those already sounding; a one-shot sounds at the source's
// volume times its own scale (the product is capped at 1).
//
// Sound needs a live source: Play and PlayOneShot do nothing while the
// component is disabled or its object inactive, and disabling or
// destroying it stops everything it plays.
//
// It also drives the audio system's per-frame update from its frame hook
// (see audio_system.hpp).

#include <utility>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/component.hpp"

namespace pw {

class AudioSource : public Component {
  public:
    // The clip `Play` starts; changing it leaves what sounds now alone.
    void SetClip(ClipRef clip) { clip_ = std::move(clip); }
    const ClipRef& clip() const { return clip_; }
    // 0..1; values outside are clamped and non-finite ones read as 0.
    void SetVolume(float volume);
    float volume() const { return volume_; }
    // Playback speed and pitch together, AudioSystem::kMinPitch..kMaxPitch;
    // non-finite values read as 1.
    void SetPitch(float pitch);
    float pitch() const { return pitch_; }
    // Whether the main clip starts over when it ends; applies at once.
    void SetLoop(bool loop);
    bool loop() const { return loop_; }

    // The main clip from its start, replacing the main clip sounding now
    // (one-shots go on). Nothing without a clip.
    void Play();
    // `clip` once, over whatever else this source plays.
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);
    // Every sound of this source.
    void Stop();
    // Holds every sound of this source where it is / lets them go on.
    void Pause();
    void UnPause();

    // Some sound of this source is playing (paused ones do not count).
    bool isPlaying() const;
    // Some sound of this source is held by Pause.
    bool isPaused() const;
    // Seconds into the main clip; held while paused, 0 when it is not sounding.
    float time() const;

  protected:
    void OnFrame() override;
    void OnDisable() override;

  private:
    struct OneShot {
        VoiceHandle voice;
        float volumeScale;
    };
    AudioSystem* existingSystem() const;
    void ForgetEndedOneShots(const AudioSystem& audio);
    template <class F>
    void ForEachVoice(F&& f);

    ClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    VoiceHandle main_;
    std::vector<OneShot> oneShots_;
};

}  // namespace pw
