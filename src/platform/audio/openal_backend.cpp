/*
 * Opens the output device and then forwards each voice call to the AlContext it owns, which does
 * the actual work. Create is the way in: it yields either a backend with a working context or
 * null, and the forwarding methods rely on that by using the context without a check.
 */
#include "platform/audio/openal_backend.hpp"

#include "platform/audio/al_context.hpp"
#include "platform/device/library_output.hpp"
#include "platform/device/log.hpp"

namespace pw {

std::unique_ptr<OpenAlBackend> OpenAlBackend::Create(int voices) {
    std::string error;
    std::unique_ptr<AlContext> context;
    {
        // ALSA and OpenAL explain a missing sound card at length; that goes
        // to the log file, the terminal gets the one line below.
        LibraryOutputCapture quiet("sound library");
        // The inner block destroys the capture before either log call below runs; context and
        // error are declared outside it because they are read afterwards.
        context = AlContext::OpenDevice(voices, error);
    }
    if (!context) {
        Log::Warning("no sound: " + error + "; the game goes on silently");
        return nullptr;
    }
    // Built while the context is still held here, as the return line moves it away.
    std::string name = "OpenAL (" + context->deviceName() + ")";
    Log::Info("sound on " + name + " with " + std::to_string(context->voiceCount()) + " voices");
    return std::make_unique<OpenAlBackend>(std::move(context), std::move(name));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<AlContext> context, std::string name)
    : context_(std::move(context)), name_(std::move(name)) {}

// Defined here because the header only forward-declares AlContext, and unique_ptr needs the
// complete type to delete it.
OpenAlBackend::~OpenAlBackend() = default;

int OpenAlBackend::slotCount() const {
    return context_->voiceCount();
}
void OpenAlBackend::Start(int slot, const ClipRef& clip, float gain, float pitch, bool loop) {
    context_->Start(slot, clip, gain, pitch, loop);
}
void OpenAlBackend::Stop(int slot) {
    context_->Stop(slot);
}
void OpenAlBackend::SetPaused(int slot, bool paused) {
    context_->SetPaused(slot, paused);
}
void OpenAlBackend::SetGain(int slot, float gain) {
    context_->SetGain(slot, gain);
}
void OpenAlBackend::SetPitch(int slot, float pitch) {
    context_->SetPitch(slot, pitch);
}
void OpenAlBackend::SetLoop(int slot, bool loop) {
    context_->SetLoop(slot, loop);
}
bool OpenAlBackend::IsSounding(int slot) const {
    return context_->IsSounding(slot);
}
double OpenAlBackend::Position(int slot) const {
    return context_->Position(slot);
}
void OpenAlBackend::SetMasterGain(float gain) {
    context_->SetMasterGain(gain);
}

}  // namespace pw
