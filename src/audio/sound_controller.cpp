/*
 * Runs a scene's music playlist and shares a pool of sources among its sound effects. At start the
 * tracks are shuffled, the first one is played and the stored volumes are applied to sources and
 * sliders; after that, each frame checks whether the music has ended and moves on to the next
 * track. The effect methods pass their clip to PlaySound, which looks for an idle source. Volume
 * changes go both to the sources and to the IO settings that the next start reads.
 */
#include "audio/sound_controller.hpp"

#include "game_state/match_state.hpp"
#include "persistence/io.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/random.hpp"
#include "platform/ui/slider.hpp"

SoundController::SoundController() {
    Expose("PlayUIButton", &SoundController::PlayUIButton);
    Expose("PlayArrowShot", &SoundController::PlayArrowShot);
    Expose("PlayArrowHitTarget", &SoundController::PlayArrowHitTarget);
    Expose("PlayArrowHitPole", &SoundController::PlayArrowHitPole);
    Expose("PlayArrowHitGround", &SoundController::PlayArrowHitGround);
    Expose("PlayHitTarget", &SoundController::PlayHitTarget);
    Expose("PlayHitBullsEye", &SoundController::PlayHitBullsEye);
    Expose("PlayBonusOpen", &SoundController::PlayBonusOpen);
    Expose("PlayNewRecord", &SoundController::PlayNewRecord);
    Expose("LevelCompleteSound", &SoundController::LevelCompleteSound);
    Expose("PlayGameOver", &SoundController::PlayGameOver);
    Expose("PlayNextTrack", &SoundController::PlayNextTrack);
}

// A controller created later takes over the shared reference, so callers reach the newest one.
void SoundController::OnCreate() {
    data = self<SoundController>();
}

void SoundController::OnStart() {
    // The shuffle comes first so that the track started next is already from the new order.
    ShuffleTracks();
    PlayNextTrack();
    IO* io = IO::data.get();
    // Without an IO object the music starts at 0.3 and the effects at full volume.
    const float music = io ? io->music_volume : 0.3f;
    const float sound = io ? io->sound_volume : 1.0f;
    if (auto* source = musicSource.get()) source->SetVolume(music);
    if (auto* slider = musicVolumeSlider.get()) slider->SetValue(music);
    if (auto* slider = soundVolumeSlider.get()) slider->SetValue(sound);
    SetSoundVolume(sound);
}

void SoundController::OnFrame() {
    pw::AudioSource* source = musicSource.get();
    // A paused track has not ended: it goes on when it is unpaused.
    if (!source || source->isPlaying() || source->isPaused()) return;
    // In a game scene the next track waits while the match is not in play.
    MatchState* match = MatchState::current.get();
    // Where there is no match at all, the music simply goes on to the next track.
    if (!match || match->isPlaying) PlayNextTrack();
}

void SoundController::ShuffleTracks() {
    const int n = static_cast<int>(tracks.size());
    for (int i = 0; i < n; ++i) {
        // Swaps each place with a random one from itself to the end, so places already filled stay
        // put. With 4 tracks, i = 2 picks 2 or 3; the upper bound must be exclusive, as j is used
        // as an index.
        const int j = pw::Random::Range(i, n);
        std::swap(tracks[static_cast<std::size_t>(i)], tracks[static_cast<std::size_t>(j)]);
    }
}

void SoundController::PlayNextTrack() {
    // An empty playlist plays no music.
    const int n = static_cast<int>(tracks.size());
    if (n == 0) return;
    // The index moves before playing, so from its initial 0 a list of three plays 1, 2, 0, 1 and
    // so on. A single track wraps back to 0 and repeats. The order is not shuffled again on
    // wrapping.
    track_id += 1;
    if (track_id >= n) track_id = 0;
    if (auto* source = musicSource.get()) {
        source->SetClip(tracks[static_cast<std::size_t>(track_id)]);
        source->Play();
    }
}

void SoundController::PlaySound(const pw::ClipRef& clip) {
    if (!clip) return;  // a clip the scene did not provide plays nothing
    for (const auto& ref : soundSources) {
        pw::AudioSource* source = ref.get();
        // Idle sources are looked for in pool order, and returning after the first keeps the
        // effect from sounding on several at once.
        if (source && !source->isPlaying()) {
            source->PlayOneShot(clip);
            return;
        }
    }
}

void SoundController::PlayArrowShot() {
    // No launch sounds: nothing to pick from.
    if (arrowShots.empty()) return;
    // The empty list is turned away above, so the range holds at least one index; one sound gives
    // 0.
    const int k = pw::Random::Range(0, static_cast<int>(arrowShots.size()));
    PlaySound(arrowShots[static_cast<std::size_t>(k)]);
}

void SoundController::PlayUIButton() {
    PlaySound(UIButton);
}
void SoundController::PlayArrowHitTarget() {
    PlaySound(arrowHitTarget);
}
void SoundController::PlayArrowHitPole() {
    PlaySound(arrowHitPole);
}
void SoundController::PlayArrowHitGround() {
    PlaySound(arrowHitGround);
}
void SoundController::PlayHitTarget() {
    PlaySound(hitTarget);
}
void SoundController::PlayHitBullsEye() {
    PlaySound(hitBullsEye);
}
void SoundController::PlayBonusOpen() {
    PlaySound(bonusOpen);
}
void SoundController::PlayNewRecord() {
    PlaySound(newRecord);
}
void SoundController::LevelCompleteSound() {
    PlaySound(SuccessSound);
}
void SoundController::PlayGameOver() {
    PlaySound(gameOver);
}

void SoundController::SetMusicVolume(float newVolume) {
    // The setting is stored even when the scene has no music source, so a later scene's start
    // still picks it up.
    if (auto* io = IO::data.get()) io->music_volume = newVolume;
    if (auto* source = musicSource.get()) source->SetVolume(newVolume);
}

void SoundController::SetSoundVolume(float newVolume) {
    // Busy and idle sources alike are set, since any of them may carry the next effect.
    for (const auto& ref : soundSources) {
        if (auto* source = ref.get()) source->SetVolume(newVolume);
    }
    if (auto* io = IO::data.get()) io->sound_volume = newVolume;
}
