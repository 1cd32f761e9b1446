#pragma once
// Sound on the machine's output device through OpenAL, with a fixed pool of
// sources reused for every voice. `Create` returns null, after one log
// line, when no device opens (no sound card, a headless machine): the game
// then keeps the null backend and goes on silently.

#include <memory>
#include <string>

#include "platform/audio/audio_backend.hpp"

namespace pw {

class AlContext;

class OpenAlBackend : public AudioBackend {
  public:
    static std::unique_ptr<OpenAlBackend> Create(int voices);
    ~OpenAlBackend() override;

    std::string_view name() const override { return name_; }
    int slotCount() const override;

    void Start(int slot, const ClipRef& clip, float gain, float pitch, bool loop) override;
    void Stop(int slot) override;
    void SetPaused(int slot, bool paused) override;
    void SetGain(int slot, float gain) override;
    void SetPitch(int slot, float pitch) override;
    void SetLoop(int slot, bool loop) override;
    bool IsSounding(int slot) const override;
    double Position(int slot) const override;
    void SetMasterGain(float gain) override;

    // Use Create; public for make_unique.
    OpenAlBackend(std::unique_ptr<AlContext> context, std::string name);

  protected:
    AlContext& context() { return *context_; }

  private:
    std::unique_ptr<AlContext> context_;
    std::string name_;
};

}  // namespace pw
