/*
 * Catches one press for a binding by polling at the start of each frame. Start records what is
 * already down, Poll ignores those inputs until they are released and keeps the first new press,
 * and the panel collects it with Take. The pump holds a pointer to this object, so it must stay in
 * place while the world runs it.
 */
#include "platform/ui/key_capture.hpp"

#include "platform/core/world.hpp"

namespace pw {
namespace {

// The order matches the indices of heldTriggers_.
constexpr PadAxis kTriggers[] = {PadAxis::LeftTrigger, PadAxis::RightTrigger};

}  // namespace

KeyCapture::KeyCapture(World& world) : world_(world) {
    world.AddFrameStartPump([this] { Poll(); });
}

void KeyCapture::Start() {
    const Input& input = world_.input();
    waiting_ = true;
    caught_.reset();
    for (std::size_t k = 0; k < kKeyCount; ++k)
        heldKeys_[k] = input.KeyHeld(static_cast<Key>(k));
    for (std::size_t b = 0; b < kPadButtonCount; ++b)
        heldButtons_[b] = input.PadButtonHeld(static_cast<PadButton>(b));
    for (std::size_t t = 0; t < heldTriggers_.size(); ++t)
        heldTriggers_[t] = input.PadAxisHeld(kTriggers[t]);
}

void KeyCapture::Stop() {
    waiting_ = false;
    caught_.reset();
}

// An empty result leaves the wait going, so this can be called every frame.
std::optional<BindingSource> KeyCapture::Take() {
    std::optional<BindingSource> taken = caught_;
    caught_.reset();
    return taken;
}

void KeyCapture::Poll() {
    if (!waiting_) return;
    Input& input = world_.input();
    const auto offer = [&](const BindingSource& source) {
        // The first offer wins, so within one frame keys come before buttons and buttons before
        // triggers.
        if (!caught_) caught_ = source;
    };
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        const auto key = static_cast<Key>(k);
        const bool down = input.KeyWentDown(key);
        if (down && !heldKeys_[k]) offer(BindingSource::OfKey(key));
        if (!input.KeyHeld(key)) heldKeys_[k] = false;
        // Claimed even when ignored as held or when something was already caught.
        if (down) input.ClaimKey(key);
    }
    for (std::size_t b = 0; b < kPadButtonCount; ++b) {
        const auto button = static_cast<PadButton>(b);
        const bool down = input.PadButtonWentDown(button);
        if (down && !heldButtons_[b]) offer(BindingSource::OfButton(button));
        if (!input.PadButtonHeld(button)) heldButtons_[b] = false;
        if (down) input.ClaimPadButton(button);
    }
    for (std::size_t t = 0; t < heldTriggers_.size(); ++t) {
        if (input.PadAxisWentDown(kTriggers[t]) && !heldTriggers_[t])
            offer(BindingSource::OfAxis(kTriggers[t]));
        if (!input.PadAxisHeld(kTriggers[t])) heldTriggers_[t] = false;
    }
    // Cleared only after the loops, so other keys and buttons pressed in the catching frame are
    // claimed too.
    if (caught_) waiting_ = false;
}

}  // namespace pw
