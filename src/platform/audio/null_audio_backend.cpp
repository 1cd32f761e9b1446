/*
 * Simulates playback without sound: each slot holds a Voice whose play head is moved by Advance,
 * the one place where playing time passes. Start overwrites a voice and sets it sounding; Stop, or
 * a pass that reaches the end without looping, clears that again. At turns a slot number into a
 * voice, or null when out of range, so calls on a bad slot do nothing or return zero or false.
 */
#include "platform/audio/null_audio_backend.hpp"

#include <algorithm>
#include <cmath>

namespace pw {

// The count is clamped before the cast, since -1 as a size_t would ask for a huge vector.
NullAudioBackend::NullAudioBackend(int slots)
    : voices_(static_cast<std::size_t>(std::max(0, slots))) {}

NullAudioBackend::Voice* NullAudioBackend::At(int slot) {
    if (slot < 0 || slot >= slotCount()) return nullptr;
    return &voices_[static_cast<std::size_t>(slot)];
}

const NullAudioBackend::Voice* NullAudioBackend::At(int slot) const {
    if (slot < 0 || slot >= slotCount()) return nullptr;
    return &voices_[static_cast<std::size_t>(slot)];
}

// Replaces the whole voice, so no pause or position carries over. With a null or empty clip the
// slot stays silent, though gain and pitch are stored.
void NullAudioBackend::Start(int slot, const ClipRef& clip, float gain, float pitch, bool loop) {
    Voice* v = At(slot);
    if (!v) return;
    *v = Voice{clip, 0.0, gain, pitch, loop, false, clip && !clip->empty()};
}

void NullAudioBackend::Stop(int slot) {
    if (Voice* v = At(slot)) {
        v->sounding = false;
        v->paused = false;
        v->position = 0.0;
    }
}

void NullAudioBackend::SetPaused(int slot, bool paused) {
    if (Voice* v = At(slot); v && v->sounding) v->paused = paused;
}

void NullAudioBackend::SetGain(int slot, float gain) {
    if (Voice* v = At(slot)) v->gain = gain;
}

void NullAudioBackend::SetPitch(int slot, float pitch) {
    if (Voice* v = At(slot)) v->pitch = pitch;
}

void NullAudioBackend::SetLoop(int slot, bool loop) {
    if (Voice* v = At(slot)) v->loop = loop;
}

bool NullAudioBackend::IsSounding(int slot) const {
    const Voice* v = At(slot);
    return v && v->sounding;
}

double NullAudioBackend::Position(int slot) const {
    const Voice* v = At(slot);
    return v && v->sounding ? v->position : 0.0;
}

void NullAudioBackend::Advance(int slot, double seconds) {
    Voice* v = At(slot);
    // Written as a negated test so that a NaN time is refused too, along with zero and negative
    // ones.
    if (!v || !v->sounding || v->paused || !(seconds > 0.0)) return;
    const double length = v->clip->length();
    // A device stops after the last sample. Frame times arrive as floats, so
    // a pass ends once less than half a sample is left: 25 frames of 0.02 s
    // finish a 0.5 s clip however the additions round.
    const double halfSample = 0.5 / v->clip->sampleRate();
    // Position counts seconds of the clip, not of the clock: 0.1 s at pitch 2 moves it by 0.2.
    v->position += seconds * v->pitch;
    if (v->loop) {
        // Keeps the overshoot: in a 0.5 s clip, 0.45 plus 0.1 wraps to 0.05.
        v->position = std::fmod(v->position, length);
        if (v->position + halfSample >= length) v->position = 0.0;
        return;
    }
    if (v->position + halfSample >= length) {
        v->sounding = false;
        v->paused = false;
        v->position = 0.0;
    }
}

float NullAudioBackend::gain(int slot) const {
    const Voice* v = At(slot);
    return v ? v->gain : 0.0f;
}

float NullAudioBackend::pitch(int slot) const {
    const Voice* v = At(slot);
    return v ? v->pitch : 0.0f;
}

}  // namespace pw
