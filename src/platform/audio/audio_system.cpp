/*
 * Maps voice handles onto the backend's slots. Start takes a slot from FreeSlot, stamps it with a
 * new serial and returns both as the handle; later calls on a voice pass through Owned, which
 * accepts it only while that serial is in place and the backend still reports the slot as
 * sounding. Slot holds the bookkeeping and the backend the playing state, so a voice that ends by
 * itself needs no clean-up here.
 */
#include "platform/audio/audio_system.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/audio/null_audio_backend.hpp"
#include "platform/audio/openal_backend.hpp"
#include "platform/device/log.hpp"

namespace pw {
namespace {

// Serials are unique across every system of the process, so a handle from a
// system that was replaced can never address a voice of the new one.
std::uint64_t NextSerial() {
    // Counting starts at 1 because serial 0 means no voice. Relaxed order is enough, as only
    // uniqueness matters and no other data is published with the number.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioBackend>(kVoices)) {}

// backend_ is declared before slots_, so the slot count comes from whichever backend was chosen,
// including the silent one that replaces a null pointer.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>(kVoices)),
      slots_(static_cast<std::size_t>(backend_->slotCount())) {}

AudioSystem::~AudioSystem() = default;

std::shared_ptr<AudioSystem> AudioSystem::CreateForDevice() {
    return std::make_shared<AudioSystem>(OpenAlBackend::Create(kVoices));
}

float AudioSystem::ClampGain(float gain) {
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

float AudioSystem::ClampPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = ClampGain(volume);
    backend_->SetMasterGain(masterVolume_);
}

void AudioSystem::Update(const Time& time) {
    if (time.frameCount == lastUpdateFrame_) return;
    lastUpdateFrame_ = time.frameCount;
    const double seconds = time.unscaledDeltaTime;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        // Without the startFrame test, a voice started before its frame's update would run one
        // frame ahead of one started after it. A voice that ended by itself keeps its serial, so
        // Advance can still reach its finished slot.
        if (slot.serial == 0 || slot.paused || slot.startFrame >= time.frameCount) continue;
        backend_->Advance(i, seconds);
    }
}

// The first silent slot wins. Otherwise the one-shot with the lowest order is stopped, paused or
// not: of orders 7 and 4, the 4 goes. Returns -1 when main clips hold every slot.
int AudioSystem::FreeSlot() {
    int oldestOneShot = -1;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        if (!backend_->IsSounding(i)) return i;
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.oneShot && (oldestOneShot < 0 ||
                             slot.order < slots_[static_cast<std::size_t>(oldestOneShot)].order)) {
            oldestOneShot = i;
        }
    }
    if (oldestOneShot >= 0) {
        if (dropped_++ == 0) {
            Log::Info("all " + std::to_string(slots_.size()) +
                      " voices busy: the oldest one-shots make way for new sounds");
        }
        backend_->Stop(oldestOneShot);
    }
    return oldestOneShot;
}

VoiceHandle AudioSystem::Start(const ClipRef& clip, const VoiceSettings& settings, long frame) {
    // Refused before FreeSlot runs, since that call may drop a one-shot to make room.
    if (!clip || clip->empty()) return {};
    const int index = FreeSlot();
    if (index < 0) return {};
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    // Overwriting the whole slot cuts off handles to its former voice and clears a leftover paused
    // flag.
    slot = Slot{NextSerial(), nextOrder_++, frame, settings.oneShot, false};
    backend_->Start(index, clip, ClampGain(settings.gain), ClampPitch(settings.pitch),
                    settings.loop);
    return {index, slot.serial};
}

AudioSystem::Slot* AudioSystem::Owned(VoiceHandle voice) {
    return const_cast<Slot*>(std::as_const(*this).Owned(voice));
}

const AudioSystem::Slot* AudioSystem::Owned(VoiceHandle voice) const {
    if (voice.serial == 0 || voice.slot < 0 || voice.slot >= static_cast<int>(slots_.size())) {
        return nullptr;
    }
    const Slot& slot = slots_[static_cast<std::size_t>(voice.slot)];
    // The serial alone is not enough: it stays in the slot after a clip runs out, until the slot
    // is stopped or reused.
    if (slot.serial != voice.serial || !backend_->IsSounding(voice.slot)) return nullptr;
    return &slot;
}

void AudioSystem::Stop(VoiceHandle voice) {
    if (Slot* slot = Owned(voice)) {
        backend_->Stop(voice.slot);
        // Lets Update skip the slot until the next Start.
        slot->serial = 0;
    }
}

void AudioSystem::SetPaused(VoiceHandle voice, bool paused) {
    // Repeated pauses or resumes stop here, so the backend hears only changes.
    if (Slot* slot = Owned(voice); slot && slot->paused != paused) {
        slot->paused = paused;
        backend_->SetPaused(voice.slot, paused);
    }
}

void AudioSystem::SetGain(VoiceHandle voice, float gain) {
    if (Owned(voice)) backend_->SetGain(voice.slot, ClampGain(gain));
}

void AudioSystem::SetPitch(VoiceHandle voice, float pitch) {
    if (Owned(voice)) backend_->SetPitch(voice.slot, ClampPitch(pitch));
}

void AudioSystem::SetLoop(VoiceHandle voice, bool loop) {
    if (Owned(voice)) backend_->SetLoop(voice.slot, loop);
}

bool AudioSystem::IsSounding(VoiceHandle voice) const {
    return Owned(voice) != nullptr;
}

bool AudioSystem::IsPaused(VoiceHandle voice) const {
    const Slot* slot = Owned(voice);
    return slot && slot->paused;
}

double AudioSystem::Position(VoiceHandle voice) const {
    return Owned(voice) ? backend_->Position(voice.slot) : 0.0;
}

int AudioSystem::soundingVoices() const {
    int count = 0;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        count += backend_->IsSounding(i) ? 1 : 0;
    return count;
}

}  // namespace pw
