#pragma once
// OpenAL mixing into memory instead of a device (ALC_SOFT_loopback): the
// mix advances only when `Render` asks for samples, and as fast as the
// machine computes them. Tests play sources through it and measure what
// comes out. Voices follow the rendered samples, not frame time.

#include <memory>
#include <vector>

#include "platform/audio/openal_backend.hpp"

namespace pw {

class LoopbackBackend : public OpenAlBackend {
  public:
    // Null, with a log line, when the extension or mono float output at
    // that rate is missing.
    static std::unique_ptr<LoopbackBackend> Create(int sampleRate, int voices);

    int sampleRate() const { return sampleRate_; }
    // The next `frames` samples of the mix (mono).
    std::vector<float> Render(int frames);
    std::vector<float> RenderSeconds(double seconds);

    // Use Create; public for make_unique.
    LoopbackBackend(std::unique_ptr<AlContext> context, int sampleRate);

  private:
    int sampleRate_;
};

}  // namespace pw
