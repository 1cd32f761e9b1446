#pragma once
// `--autoplay`: a player made of code. It taps the start panel's play
// button, switches to the side view, aims each loaded stone at the nearest
// ring board's centre (with a seeded error, so that it misses now and then),
// holds the pull long enough, releases, declines a revive offer, and once a
// result panel shows, ends the run as a player closing the game would. It
// acts only through the pointer, as a person does, so it throws nothing the
// rules do not allow.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_event.hpp"

namespace pw {
class SceneObject;
class World;
}  // namespace pw

namespace app {

class Autoplayer {
  public:
    // Aim error, world units across the board, at most.
    static constexpr float kAimError = 2.2f;
    // Frames a pull is held (more than half a second at any frame rate up to 120 Hz).
    static constexpr int kHoldFrames = 70;
    // Frames between a stone being loaded and the next pull.
    static constexpr int kSettleFrames = 75;
    // Frames the result panel stays up before the run ends.
    static constexpr int kResultFrames = 120;
    // Frames without play after which the bot gives up (a panel it cannot pass).
    static constexpr int kStuckFrames = 1200;

    Autoplayer(pw::World& world, std::uint64_t seed);

    // Applies this frame's pointer events to `input`.
    void Feed(pw::Input& input);

  private:
    enum class Step { Watch, TapUp, Aim, Hold, Release, Done };

    bool Tap(pw::Input& input, const char* widget);
    bool StoneReady();
    // The stone aimed at is still loaded and play still on.
    bool StoneReadyForAim() const;
    void StartThrow(pw::Input& input);
    std::optional<pw::Vector3> Target() const;
    pw::Vector2 AimPointer();
    float Noise();  // uniform in [-1, 1]
    void Pointer(pw::Input& input, pw::InputEvent::Type type, pw::Vector2 at);

    pw::World& world_;
    std::uint64_t state_;
    Step step_ = Step::Watch;
    int frames_ = 0;  // frames in the current step
    int settle_ = 0;
    pw::Vector2 at_{0.5f, 0.5f};
    pw::Vector3 aimPoint_{};
    float aimVx_ = -30.0f;
    float aimVy_ = 0.0f;
    int aimRounds_ = 0;
    const pw::SceneObject* lastStone_ = nullptr;
    bool reported_ = false;
    int idle_ = 0;  // frames in a row without play
};

}  // namespace app
