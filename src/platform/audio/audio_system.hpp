#pragma once
// The world's sound: a world service (`world.Service<pw::AudioSystem>()`)
// that hands the voices of every AudioSource to a backend's fixed pool of
// slots. The default one plays on the null backend (silent, but voices end
// on time); the runner installs `CreateForDevice()` to hear anything.
//
// The per-frame update: every live AudioSource calls `Update(world.time())`
// from its frame hook, and only the first call of a frame does anything, so
// the runner has nothing to call each frame. The update moves the null
// backend's play heads by the frame's unscaled time (sound goes on at time
// scale 0). A voice started during frame N first advances in frame N + 1,
// whichever hook started it and wherever the update fell in frame N.
//
// When every slot is busy a new voice takes the slot of the oldest one-shot;
// main clips are never dropped for it, and when every slot plays a main clip
// the new voice does not start. One log line the first time, none after.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/time.hpp"

namespace pw {

// A voice the system started; it stays valid until the voice ends, is
// stopped or is dropped, after which every call with it does nothing.
struct VoiceHandle {
    int slot = -1;
    std::uint64_t serial = 0;  // unique in the process; 0 is no voice
    bool empty() const { return serial == 0; }
};

// How a voice starts; gain and pitch are clamped as AudioSource clamps them.
struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // One-shots are what a full pool drops first.
    bool oneShot = false;
};

class AudioSystem {
  public:
    static constexpr int kVoices = 32;
    static constexpr float kMinPitch = 1.0f / 64.0f;
    static constexpr float kMaxPitch = 8.0f;

    // The silent system (null backend, kVoices slots).
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system for the machine's device: OpenAL, or the silent one (after
    // one log line) when no device opens.
    static std::shared_ptr<AudioSystem> CreateForDevice();

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }

    // The gain of the whole mix, 0..1 (clamped; non-finite reads as 0).
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // Once a frame (see above); later calls in the same frame do nothing.
    void Update(const Time& time);

    // Starts the clip from its start. `frame` is the world frame it starts
    // in (`world.time().frameCount`). Empty for a missing or empty clip, or
    // when no slot can be had.
    VoiceHandle Start(const ClipRef& clip, const VoiceSettings& settings, long frame);
    void Stop(VoiceHandle voice);
    void SetPaused(VoiceHandle voice, bool paused);
    void SetGain(VoiceHandle voice, float gain);
    void SetPitch(VoiceHandle voice, float pitch);
    void SetLoop(VoiceHandle voice, bool loop);
    // Playing or paused.
    bool IsSounding(VoiceHandle voice) const;
    bool IsPaused(VoiceHandle voice) const;
    // Seconds into the clip; 0 once the voice is gone.
    double Position(VoiceHandle voice) const;

    // Slots sounding now, and one-shots dropped for lack of a slot so far.
    int soundingVoices() const;
    std::uint64_t droppedOneShots() const { return dropped_; }

    static float ClampGain(float gain);
    static float ClampPitch(float pitch);

  private:
    struct Slot {
        std::uint64_t serial = 0;
        std::uint64_t order = 0;  // start order: the lowest is the oldest
        long startFrame = 0;
        bool oneShot = false;
        bool paused = false;
    };
    // The slot the handle still owns, or null.
    Slot* Owned(VoiceHandle voice);
    const Slot* Owned(VoiceHandle voice) const;
    int FreeSlot();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Slot> slots_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t dropped_ = 0;
    long lastUpdateFrame_ = -2;  // frames count from -1 (before the first)
    float masterVolume_ = 1.0f;
};

}  // namespace pw
