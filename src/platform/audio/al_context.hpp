#pragma once
// An OpenAL device and context set up for a 2D game: a fixed pool of
// sources that play at the listener (no distance or direction effects) and
// a buffer for each clip played, uploaded on first use and deleted once the
// clip is gone. Internal to the audio module: OpenAlBackend and
// LoopbackBackend are its users, so no OpenAL header leaks into the game.
//
// Several contexts may live at once (a test's loopback mixer beside the
// game's device); each call makes its own context current first.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/al_name.hpp"
#include "platform/audio/audio_clip.hpp"

namespace pw {

class AlContext {
    struct DeviceCloser {
        void operator()(ALCdevice* device) const { alcCloseDevice(device); }
    };
    struct ContextDestroyer {
        void operator()(ALCcontext* context) const {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
    };
    using DevicePtr = std::unique_ptr<ALCdevice, DeviceCloser>;
    using ContextPtr = std::unique_ptr<ALCcontext, ContextDestroyer>;

  public:
    // The default output device; null, with the reason in `error`, when
    // none opens (no sound card, no sound server).
    static std::unique_ptr<AlContext> OpenDevice(int voices, std::string& error);
    // A device that renders into memory on request (ALC_SOFT_loopback), as
    // mono float samples at `sampleRate`; null, with the reason in `error`,
    // when the extension or the format is missing.
    static std::unique_ptr<AlContext> OpenLoopback(int sampleRate, int voices, std::string& error);
    ~AlContext();
    AlContext(const AlContext&) = delete;
    AlContext& operator=(const AlContext&) = delete;

    const std::string& deviceName() const { return deviceName_; }
    int voiceCount() const { return static_cast<int>(sources_.size()); }

    void Start(int slot, const ClipRef& clip, float gain, float pitch, bool loop);
    void Stop(int slot);
    void SetPaused(int slot, bool paused);
    void SetGain(int slot, float gain);
    void SetPitch(int slot, float pitch);
    void SetLoop(int slot, bool loop);
    bool IsSounding(int slot) const;
    double Position(int slot) const;
    void SetMasterGain(float gain);

    // Loopback devices only: mixes the next `frames` samples into `out`.
    void Render(float* out, int frames);

    // Use the Open functions; public for make_unique.
    AlContext(DevicePtr device, ContextPtr context);

  private:
    // Takes a freshly opened device, makes a context on it (with `attributes`,
    // may be null) and the source pool; null with `error` set on failure.
    static std::unique_ptr<AlContext> Build(DevicePtr device, const ALCint* attributes, int voices,
                                            std::string& error);
    void MakeCurrent() const;
    ALuint Source(int slot) const;
    ALuint BufferFor(const ClipRef& clip);
    void DropDeadBuffers();

    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        AlBuffer buffer;
    };

    // Members go in reverse order: sources before the buffers they play,
    // both before the context, the context before its device.
    DevicePtr device_;
    ContextPtr context_;
    std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
    std::vector<AlSource> sources_;
    // The clip attached to each source, which keeps its buffer alive.
    std::vector<ClipRef> attached_;
    std::string deviceName_;
    bool floatBuffers_ = false;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    std::size_t uploadsSincePrune_ = 0;
};

}  // namespace pw
