/*
 * Opens a backend on a loopback context and hands its mix back as mono float samples, mixed only
 * when a caller asks for them.
 */
#include "platform/audio/loopback_backend.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/al_context.hpp"
#include "platform/device/log.hpp"

namespace pw {

std::unique_ptr<LoopbackBackend> LoopbackBackend::Create(int sampleRate, int voices) {
    std::string error;
    auto context = AlContext::OpenLoopback(sampleRate, voices, error);
    if (!context) {
        Log::Info("no loopback mixer: " + error);
        return nullptr;
    }
    return std::make_unique<LoopbackBackend>(std::move(context), sampleRate);
}

LoopbackBackend::LoopbackBackend(std::unique_ptr<AlContext> context, int sampleRate)
    : OpenAlBackend(std::move(context), "OpenAL loopback"), sampleRate_(sampleRate) {}

std::vector<float> LoopbackBackend::Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)), 0.0f);
    context().Render(out.data(), frames);
    return out;
}

std::vector<float> LoopbackBackend::RenderSeconds(double seconds) {
    // Rounds to the nearest frame, since truncating could lose one when the product lands just
    // below a whole number: 0.5 seconds at 44100 Hz gives 22050.
    return Render(static_cast<int>(std::lround(seconds * sampleRate_)));
}

}  // namespace pw
