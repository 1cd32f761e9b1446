/*
 * Keeps the handles of the voices a source started, one main and a list of one-shots, and passes
 * volume, pitch, pause and stop on to them through the AudioSystem. A handle whose voice has ended
 * is ignored there, so main_ may go stale without harm. The one-shot list is trimmed in OnFrame
 * and PlayOneShot, which keeps it from growing with finished sounds.
 */
#include "platform/audio/audio_source.hpp"

#include <cmath>

#include "platform/core/world.hpp"

namespace pw {
namespace {

// There is no upper limit, so a scale can lift a quiet source: volume 0.25 times 3 gives 0.75. At
// volume 0.5 the product is 1.5, which AudioSystem::ClampGain cuts to 1.
float ClampScale(float scale) {
    return std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

}  // namespace

AudioSystem* AudioSource::existingSystem() const {
    // Looked up, not made: a source that never played needs no system.
    return world().FindService<AudioSystem>();
}

template <class F>
void AudioSource::ForEachVoice(F&& f) {
    AudioSystem* audio = existingSystem();
    if (!audio) return;
    f(*audio, main_, 1.0f);
    for (const OneShot& shot : oneShots_)
        f(*audio, shot.voice, shot.volumeScale);
}

void AudioSource::ForgetEndedOneShots(const AudioSystem& audio) {
    std::erase_if(oneShots_, [&](const OneShot& s) { return !audio.IsSounding(s.voice); });
}

void AudioSource::SetVolume(float volume) {
    volume_ = AudioSystem::ClampGain(volume);
    ForEachVoice([this](AudioSystem& audio, VoiceHandle voice, float scale) {
        audio.SetGain(voice, volume_ * scale);
    });
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = AudioSystem::ClampPitch(pitch);
    ForEachVoice(
        [this](AudioSystem& audio, VoiceHandle voice, float) { audio.SetPitch(voice, pitch_); });
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    // Only the main voice is touched; one-shots start without looping, so they end and leave the
    // list.
    if (AudioSystem* audio = existingSystem()) audio->SetLoop(main_, loop_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& audio = world().Service<AudioSystem>();
    // Stopping first gives back the old voice's slot, so a replay finds room even in a full pool.
    // It happens without a clip too.
    audio.Stop(main_);
    main_ = {};
    if (!clip_) return;
    main_ = audio.Start(clip_, {volume_, pitch_, loop_, false}, world().time().frameCount);
}

void AudioSource::PlayOneShot(const ClipRef& clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    AudioSystem& audio = world().Service<AudioSystem>();
    ForgetEndedOneShots(audio);
    const float scale = ClampScale(volumeScale);
    const VoiceHandle voice =
        audio.Start(clip, {volume_ * scale, pitch_, false, true}, world().time().frameCount);
    // The handle is empty when the clip has no samples or main clips fill the pool.
    if (!voice.empty()) oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() {
    ForEachVoice([](AudioSystem& audio, VoiceHandle voice, float) { audio.Stop(voice); });
    main_ = {};
    oneShots_.clear();
}

void AudioSource::Pause() {
    ForEachVoice(
        [](AudioSystem& audio, VoiceHandle voice, float) { audio.SetPaused(voice, true); });
}

void AudioSource::UnPause() {
    ForEachVoice(
        [](AudioSystem& audio, VoiceHandle voice, float) { audio.SetPaused(voice, false); });
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = existingSystem();
    if (!audio) return false;
    auto playing = [&](VoiceHandle v) { return audio->IsSounding(v) && !audio->IsPaused(v); };
    if (playing(main_)) return true;
    for (const OneShot& shot : oneShots_) {
        if (playing(shot.voice)) return true;
    }
    return false;
}

bool AudioSource::isPaused() const {
    const AudioSystem* audio = existingSystem();
    if (!audio) return false;
    if (audio->IsPaused(main_)) return true;
    for (const OneShot& shot : oneShots_) {
        if (audio->IsPaused(shot.voice)) return true;
    }
    return false;
}

float AudioSource::time() const {
    const AudioSystem* audio = existingSystem();
    return audio ? static_cast<float>(audio->Position(main_)) : 0.0f;
}

void AudioSource::OnFrame() {
    if (AudioSystem* audio = existingSystem()) {
        // The update comes first, so one-shots that end in this step leave the list in the same
        // frame.
        audio->Update(world().time());
        ForgetEndedOneShots(*audio);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace pw
