/*
 * Plays clips through OpenAL on a fixed set of numbered voices, either on an output device or on a
 * loopback device whose mix is pulled into memory. Both ways of opening end in Build, which
 * creates the context and then the sources. Start turns a clip into a buffer, uploaded once and
 * cached by clip address, and ties it to the slot's source; the other slot calls then act on that
 * source. Each slot also holds its clip, so a buffer in use outlives the sweeps of the cache.
 */
#include "platform/audio/al_context.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pw {
namespace {

// Uploads beyond this many since the last sweep trigger a sweep of buffers
// whose clips are gone (scene content is rebuilt on loads).
constexpr std::size_t kPruneEvery = 64;

// alcGetError also clears the stored code, so call this once per failure.
std::string AlcErrorText(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    const ALCchar* text = alcGetString(device, code);
    return text ? std::string(text) : "error " + std::to_string(code);
}

}  // namespace

// The null name asks for the default device, and the null attributes leave the output format to
// it.
std::unique_ptr<AlContext> AlContext::OpenDevice(int voices, std::string& error) {
    DevicePtr device(alcOpenDevice(nullptr));
    if (!device) {
        error = "no output device opens";
        return nullptr;
    }
    return Build(std::move(device), nullptr, voices, error);
}

std::unique_ptr<AlContext> AlContext::OpenLoopback(int sampleRate, int voices, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "ALC_SOFT_loopback is missing";
        return nullptr;
    }
    // Extension functions are not linked directly; they are looked up by name, with a null device
    // because none is open yet.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        error = "ALC_SOFT_loopback functions are missing";
        return nullptr;
    }
    DevicePtr device(open(nullptr));
    if (!device) {
        error = "no loopback device opens";
        return nullptr;
    }
    if (!supported(device.get(), sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        error = "mono float output at " + std::to_string(sampleRate) + " Hz is not supported";
        return nullptr;
    }
    // Mono float output, and no head-related filtering: what comes out is
    // the plain sum of the voices, which the tests measure.
    std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_FLOAT_SOFT,           ALC_FREQUENCY, sampleRate};
    if (alcIsExtensionPresent(device.get(), "ALC_SOFT_HRTF")) {
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    }
    // The zero ends the attribute list, so it has to come after the optional HRTF pair.
    attributes.push_back(0);
    auto made = Build(std::move(device), attributes.data(), voices, error);
    if (made) made->render_ = render;
    return made;
}

std::unique_ptr<AlContext> AlContext::Build(DevicePtr device, const ALCint* attributes, int voices,
                                            std::string& error) {
    ContextPtr context(alcCreateContext(device.get(), attributes));
    if (!context) {
        error = "no context on the device: " + AlcErrorText(device.get());
        return nullptr;
    }
    // From here the object owns device and context, so the early return below releases them
    // through its destructor.
    auto made = std::make_unique<AlContext>(std::move(device), std::move(context));
    made->MakeCurrent();
    // A 2D game: every source plays at the listener at its own gain.
    alDistanceModel(AL_NONE);
    made->floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    for (int i = 0; i < voices; ++i) {
        AlSource source = AlSource::Make();
        // Asking for 32 voices on a device that gives 16 leaves slots 0 to 15; only having none at
        // all is a failure.
        if (!source) break;  // the device has fewer; live with what it gave
        alSourcei(source.id(), AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source.id(), AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source.id(), AL_ROLLOFF_FACTOR, 0.0f);
        made->sources_.push_back(std::move(source));
    }
    if (made->sources_.empty()) {
        error = "the device has no sources";
        return nullptr;
    }
    // Runs parallel to sources_: the same slot number indexes both.
    made->attached_.resize(made->sources_.size());
    return made;
}

AlContext::AlContext(DevicePtr device, ContextPtr context)
    : device_(std::move(device)), context_(std::move(context)) {
    const ALCchar* name = alcGetString(device_.get(), ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "unnamed device";
}

// Order matters: OpenAL refuses to delete a buffer still attached to a source, and to close a
// device that still has a context.
AlContext::~AlContext() {
    MakeCurrent();
    for (const AlSource& s : sources_) {
        alSourceStop(s.id());
        alSourcei(s.id(), AL_BUFFER, 0);
    }
    attached_.clear();
    sources_.clear();
    buffers_.clear();
    context_.reset();
    device_.reset();
}

// OpenAL calls act on whichever context is current, so this comes before them; the comparison
// skips a needless switch.
void AlContext::MakeCurrent() const {
    if (alcGetCurrentContext() != context_.get()) alcMakeContextCurrent(context_.get());
}

// Returns 0 for a slot out of range. OpenAL gives no source that name, so callers use it as their
// validity test.
ALuint AlContext::Source(int slot) const {
    if (slot < 0 || slot >= voiceCount()) return 0;
    return sources_[static_cast<std::size_t>(slot)].id();
}

void AlContext::DropDeadBuffers() {
    // A dead clip's buffer is attached to no source: sources hold their clip.
    std::erase_if(buffers_, [](const auto& entry) { return entry.second.clip.expired(); });
}

// Returns the clip's buffer, uploading it on first use, or 0 on failure. The clip must not be null
// and the context must already be current.
ALuint AlContext::BufferFor(const ClipRef& clip) {
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end()) {
        // The same address may belong to a newer clip after the old one died.
        if (found->second.clip.lock() == clip) return found->second.buffer.id();
        buffers_.erase(found);
    }
    // Only cache misses count, so replaying known clips never causes a sweep.
    if (++uploadsSincePrune_ >= kPruneEvery) {
        uploadsSincePrune_ = 0;
        DropDeadBuffers();
    }
    AlBuffer buffer = AlBuffer::Make();
    if (!buffer) return 0;
    const auto samples = clip->samples();
    if (floatBuffers_) {
        alBufferData(buffer.id(), AL_FORMAT_MONO_FLOAT32, samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), clip->sampleRate());
    } else {
        std::vector<std::int16_t> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            // Full scale maps to 32767: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384
            // after rounding.
            return static_cast<std::int16_t>(std::lround(s * 32767.0f));
        });
        alBufferData(buffer.id(), AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    }
    // A failed upload is not cached, so the next Start of this clip tries again.
    if (alGetError() != AL_NO_ERROR) return 0;
    // Taken before the move below empties the local buffer.
    const ALuint id = buffer.id();
    buffers_.emplace(clip.get(), CachedBuffer{clip, std::move(buffer)});
    return id;
}

// A bad slot or an empty clip leaves the slot's current sound alone; a failed upload leaves the
// slot silent.
void AlContext::Start(int slot, const ClipRef& clip, float gain, float pitch, bool loop) {
    const ALuint source = Source(slot);
    if (!source || !clip || clip->empty()) return;
    MakeCurrent();
    alSourceStop(source);
    // Detach before letting go of the old clip: that may be its last reference, and BufferFor may
    // then sweep its buffer.
    alSourcei(source, AL_BUFFER, 0);
    auto& attached = attached_[static_cast<std::size_t>(slot)];
    attached.reset();
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    attached = clip;
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

// The buffer and clip stay attached until the slot's next Start.
void AlContext::Stop(int slot) {
    if (const ALuint source = Source(slot)) {
        MakeCurrent();
        alSourceStop(source);
    }
}

void AlContext::SetPaused(int slot, bool paused) {
    const ALuint source = Source(slot);
    if (!source) return;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // The state is checked because alSourcePlay would restart a playing source from the beginning
    // and revive a stopped one.
    if (paused && state == AL_PLAYING) alSourcePause(source);
    if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

// Applies to the sound in progress; the next Start sets its own gain, as it does pitch and
// looping.
void AlContext::SetGain(int slot, float gain) {
    if (const ALuint source = Source(slot)) {
        MakeCurrent();
        alSourcef(source, AL_GAIN, gain);
    }
}

void AlContext::SetPitch(int slot, float pitch) {
    if (const ALuint source = Source(slot)) {
        MakeCurrent();
        alSourcef(source, AL_PITCH, pitch);
    }
}

void AlContext::SetLoop(int slot, bool loop) {
    if (const ALuint source = Source(slot)) {
        MakeCurrent();
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool AlContext::IsSounding(int slot) const {
    const ALuint source = Source(slot);
    if (!source) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A paused voice still counts, so its slot is not taken for finished.
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Seconds into the clip, 0 when not sounding. The offset counts the clip's own samples: 22050 at
// 44100 Hz is 0.5, whatever the pitch.
double AlContext::Position(int slot) const {
    const ALuint source = Source(slot);
    if (!source || !IsSounding(slot)) return 0.0;
    const ClipRef& clip = attached_[static_cast<std::size_t>(slot)];
    if (!clip) return 0.0;
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<double>(offset) / clip->sampleRate();
}

void AlContext::SetMasterGain(float gain) {
    MakeCurrent();
    // The listener's gain scales the whole mix, leaving each source's own gain as set.
    alListenerf(AL_GAIN, gain);
}

// Mixes the next stretch of sound into `out`, which needs room for `frames` floats, as the
// loopback output is mono. At 48000 Hz, 480 frames advance playback by 10 ms. Without the loopback
// function `out` is left untouched.
void AlContext::Render(float* out, int frames) {
    if (!render_ || frames <= 0) return;
    MakeCurrent();
    render_(device_.get(), out, frames);
}

}  // namespace pw
