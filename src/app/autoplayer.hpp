#pragma once
// `--autoplay`: a player made of code. It taps the start panel's play
// button, switches to the side view and aims each loaded stone: at an
// intact breakable ("Pickup") while there is one, else at the nearest ring
// board's centre (with a seeded error, so that it misses now and then). It
// keeps correcting the aim while it holds the pull, leading a moving
// object by what it has seen of its motion (a cart's load through the turns
// it has seen the cart make), releases, declines a revive offer, and once a
// result panel shows, ends the run as a player closing the game would
// (alongside a replay it goes on to the next match instead). An
// arc that would meet the scenery on the way (a shelf in front of a cart)
// is given up for a steeper one before release; an object it failed to
// break is tried again later, on a steeper arc. It acts only through the
// input a person's hands make (the pointer by default, or the keyboard or a
// game controller: see BotHands), so it throws nothing the rules do not allow.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bot_hands.hpp"
#include "app/shuttle_watch.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_event.hpp"
#include "platform/physics/bounds.hpp"

class Shooter;

namespace pw {
class SceneObject;
class World;
}  // namespace pw

namespace app {

class Autoplayer {
  public:
    // Aim error, world units across the board, at most; in the Arcade,
    // where it plays to win, it aims as well as it can.
    static constexpr float kAimError = 2.2f;
    static constexpr float kArcadeAimError = 0.25f;
    // Frames a pull is held at least (more than half a second at any frame
    // rate up to 120 Hz), and the game seconds it is held at least: just
    // past the shortest hold that launches, so a moving object has little
    // time to move away.
    static constexpr int kHoldFrames = 70;
    static constexpr float kHoldSeconds = 0.6f;
    // Frames between a stone being loaded and the next pull.
    static constexpr int kSettleFrames = 75;
    // Frames the result panel stays up before the run ends.
    static constexpr int kResultFrames = 120;
    // Frames without play after which the bot gives up (a panel it cannot pass).
    static constexpr int kStuckFrames = 1200;

    // With `endsRun` the bot ends the run at the first result; without it
    // (alongside a replay, which passes the menus) it plays every match it
    // meets and leaves the result panels and pauses to the replay.
    Autoplayer(pw::World& world, std::uint64_t seed, Hands hands = Hands::Pointer,
               bool endsRun = true);

    // Applies this frame's pointer, key or pad events to `input`.
    void Feed(pw::Input& input);

  private:
    enum class Step { Watch, TapUp, Aim, Hold, Release, Done };

    bool Tap(pw::Input& input, const char* widget);
    // A new match after a result: what was learnt of the last one is forgotten.
    void NewMatch();
    bool StoneReady();
    // The stone aimed at is still loaded and play still on.
    bool StoneReadyForAim() const;
    void StartThrow(pw::Input& input);
    // What the next throw aims at: a breakable, else a board's centre.
    struct Aim {
        pw::Ref<pw::SceneObject> object;  // a breakable; empty for a board
        pw::Vector3 point;
        pw::Ref<pw::SceneObject> ring;  // a board's centre ring
    };
    std::optional<Aim> Target() const;
    std::optional<Aim> BoardTarget() const;
    // Where the aimed-at breakable is now, and the point to throw through
    // (it moves on while the pull is held and the stone flies).
    std::optional<pw::Vector3> BreakableCentre() const;
    void UpdateAim();
    // The object aimed at will be in the stone's plane when the stone arrives.
    bool InPlaneOfFlight() const;
    // Watches every breakable riding a cart, each frame, as a player
    // watching the field learns where each cart turns.
    void WatchCarts();
    const ShuttleWatch* CartWatch(const pw::SceneObject* object) const;
    // The boxes a throw at `target` must clear, and whether the arc of the
    // pull as it stands clears them.
    std::vector<pw::Bounds> Obstacles(const pw::SceneObject& target) const;
    bool PathClear() const;
    pw::Vector2 AimPointer();
    // Held arrows move the pull a whole step a frame, so a pull by keys
    // stands on a grid of steps from the origin. Of the speeds a few steps
    // either side of the pull asked for (`at`), the one whose arc through
    // the aim point needs a height nearest a step is taken: the same aim,
    // far nearer than half a step.
    pw::Vector2 OnKeyGrid(pw::Vector2 at, pw::Vector3 from, float g, float mass, float sensitivity,
                          pw::Vector2 press, const Shooter& shooter);
    float Noise();  // uniform in [-1, 1]

    pw::World& world_;
    BotHands hands_;
    bool endsRun_;
    std::uint64_t state_;
    Step step_ = Step::Watch;
    int frames_ = 0;  // frames in the current step
    int settle_ = 0;
    pw::Vector3 aimPoint_{};
    float aimVx_ = -30.0f;
    float aimVy_ = 0.0f;
    int aimRounds_ = 0;
    // The arc of this throw (an index into the launch speeds), the one it
    // began with, and how many it has tried.
    int speedIndex_ = 0;
    int firstSpeed_ = 0;
    int speedsTried_ = 0;
    const pw::SceneObject* lastStone_ = nullptr;
    bool reported_ = false;
    int idle_ = 0;  // frames in a row without play
    // The breakable aimed at (weak: it may break and go), where it was seen
    // when the pull began, and throws already spent on each object.
    pw::Ref<pw::SceneObject> aimed_;
    pw::Vector3 seenAt_{};
    // Where the aimed-at object was seen in the middle of the watch.
    pw::Vector3 midAt_{};
    double midTime_ = 0.0;
    pw::Vector3 boardOffset_{};  // where on a board, from its centre ring
    float held_ = 0.0f;          // game seconds the pull has been held
    double seenTime_ = 0.0;
    std::vector<std::pair<const pw::SceneObject*, int>> tries_;
    std::vector<std::pair<pw::Ref<pw::SceneObject>, ShuttleWatch>> carts_;
    int TriesAt(const pw::SceneObject* object) const;
    int throws_ = 0;
    // The keys' grid step across chosen for this pull so far.
    int keyGridSteps_ = 0;
    bool keyGridChosen_ = false;
};

}  // namespace app
