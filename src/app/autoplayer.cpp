#include "app/autoplayer.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "app/clear_path.hpp"
#include "match/game_controller.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "persistence/io.hpp"
#include "platform/core/world.hpp"
#include "platform/device/application.hpp"
#include "platform/device/log.hpp"
#include "platform/input/actions.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenery/cart_script.hpp"
#include "scenery/rotator.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"
#include "slingshot/side_view_aim.hpp"

namespace app {
namespace {

// Moves of the pointer while the pull settles on its aim.
constexpr int kAimRounds = 10;
// How far from the stone's plane of flight an object may be predicted to
// be when the stone gets there (m), and the longest wait for it (game s).
constexpr float kPlaneTolerance = 0.3f;
constexpr float kLongestHold = 12.0f;
// Frames held at least, whatever the game time did meanwhile.
constexpr int kMinHoldFrames = 2;
// Where a stone touching a board's front has its centre, in front of the rings.
constexpr float kBoardFrontOffset = 0.17f;
// Horizontal launch speed of the first throw at an object, m/s, and how
// much slower (a steeper arc over whatever stood in the way) each retry is.
// 0 is a full pull, the flattest path; then steeper arcs over whatever
// stood in the way, and a fast one again.
constexpr float kBreakableSpeeds[] = {0.0f, -30.0f, -22.0f, -38.0f, -18.0f};
constexpr float kBoardSpeed = -30.0f;
// How far a planned arc must pass from the scenery's boxes (the stone's
// radius and the drift of the aim while it is held, m), and the stretch
// before the target in which its own support is not in the way (m).
constexpr float kPathMargin = 0.3f;
constexpr float kTargetClearance = 0.4f;
constexpr int kSpeeds = static_cast<int>(std::size(kBreakableSpeeds));
// Steps of the held arrows either side of the pull asked for that the keys'
// aim tries (each a slightly other speed on another arc through the point).
constexpr int kKeyGridTries = 3;
// How much nearer a step (in steps) another choice must come to replace the
// one the keys are already making.
constexpr float kKeyGridKeep = 0.25f;
// Scaled seconds of motion seen before the lead is trusted.
constexpr double kMinWatchSeconds = 0.1;

bool Shown(const pw::Ref<pw::SceneObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

Autoplayer::Autoplayer(pw::World& world, std::uint64_t seed, Hands hands, bool endsRun)
    : world_(world),
      hands_(world, hands),
      endsRun_(endsRun),
      state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}

float Autoplayer::Noise() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    const auto bits = static_cast<std::uint32_t>(state_ >> 40);  // 24 bits
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

void Autoplayer::NewMatch() {
    reported_ = false;
    throws_ = 0;
    idle_ = 0;
    lastStone_ = nullptr;
    settle_ = 0;
    aimed_ = {};
    tries_.clear();
    carts_.clear();
}

bool Autoplayer::Tap(pw::Input& input, const char* widget) {
    if (!hands_.TapDown(input, widget)) return false;
    step_ = Step::TapUp;
    return true;
}

std::optional<Autoplayer::Aim> Autoplayer::BoardTarget() const {
    // The centre ring of the nearest board in play.
    std::optional<Aim> best;
    for (const auto& ring : world_.FindAllWithTag(Arrow::kTagTarget)) {
        if (!ring || ring->name() != "10" || !ring->activeInHierarchy()) continue;
        const pw::Vector3 p = ring->transform().position();
        if (!best || p.x > best->point.x) best = Aim{{}, p, ring};
    }
    return best;
}

int Autoplayer::TriesAt(const pw::SceneObject* object) const {
    for (const auto& [o, n] : tries_) {
        if (o == object) return n;
    }
    return 0;
}

// On a cart or a turntable: it moves while the pull is held.
bool Moves(const pw::SceneObject& object) {
    for (const pw::SceneObject* o = &object; o; o = o->parentObject()) {
        if (o->GetComponent<CartScript>() || o->GetComponent<Rotator>()) return true;
    }
    return false;
}

bool OnCart(const pw::SceneObject& object) {
    for (const pw::SceneObject* o = &object; o; o = o->parentObject()) {
        if (o->GetComponent<CartScript>()) return true;
    }
    return false;
}

void Autoplayer::WatchCarts() {
    const double now = world_.time().time;
    for (const auto& object : world_.FindAllWithTag(Arrow::kTagPickup)) {
        const pw::SceneObject* o = object.get();
        if (!o || !OnCart(*o)) continue;
        auto collider = o->GetComponent<pw::Collider>();
        if (!collider || !collider->isActiveAndEnabled()) continue;
        auto seen = std::find_if(carts_.begin(), carts_.end(),
                                 [o](const auto& entry) { return entry.first.get() == o; });
        if (seen == carts_.end()) {
            carts_.push_back({object, {}});
            seen = std::prev(carts_.end());
        }
        seen->second.See(collider->bounds().center.x, now);
    }
    // Forget what has broken and gone.
    std::erase_if(carts_, [](const auto& entry) { return !entry.first; });
}

const ShuttleWatch* Autoplayer::CartWatch(const pw::SceneObject* object) const {
    for (const auto& [o, watch] : carts_) {
        if (o.get() == object) return &watch;
    }
    return nullptr;
}

std::optional<Autoplayer::Aim> Autoplayer::Target() const {
    // The intact breakable tried least, standing ones before moving ones,
    // nearest the sling among those.
    std::optional<Aim> best;
    int bestRank = 0;
    for (const auto& object : world_.FindAllWithTag(Arrow::kTagPickup)) {
        const pw::SceneObject* o = object.get();
        if (!o) continue;
        auto collider = o->GetComponent<pw::Collider>();
        if (!collider || !collider->isActiveAndEnabled()) continue;
        const pw::Vector3 centre = collider->bounds().center;
        const int rank = 2 * TriesAt(o) + (Moves(*o) ? 1 : 0);
        if (!best || rank < bestRank || (rank == bestRank && centre.x > best->point.x)) {
            best = Aim{object, centre, {}};
            bestRank = rank;
        }
    }
    if (best) return best;
    return BoardTarget();
    return std::nullopt;
}

std::optional<pw::Vector3> Autoplayer::BreakableCentre() const {
    const pw::SceneObject* o = aimed_.get();
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    if (o->CompareTag(Arrow::kTagTarget)) return o->transform().position() + boardOffset_;
    if (!o->CompareTag(Arrow::kTagPickup)) return std::nullopt;
    auto collider = o->GetComponent<pw::Collider>();
    if (!collider) return std::nullopt;
    return collider->bounds().center;
}

void Autoplayer::UpdateAim() {
    const auto now = BreakableCentre();
    if (!now) return;
    pw::Vector3 point = *now;
    const double watched = world_.time().time - seenTime_;
    Shooter* shooter = world_.FindComponent<Shooter>().get();
    if (watched >= kMinWatchSeconds && shooter && shooter->currentArrow) {
        // Lead it by its motion over what is left of the hold and the
        // flight (scaled seconds, as its motion is measured): its speed over
        // the second half of the watch, and how that changed from the first
        // half (a turntable's load curves round).
        const double nowTime = world_.time().time;
        const float recent = static_cast<float>(std::max(nowTime - midTime_, 1e-3));
        const float early = static_cast<float>(std::max(midTime_ - seenTime_, 1e-3));
        const pw::Vector3 velocity = (*now - midAt_) / recent;
        const pw::Vector3 before = (midAt_ - seenAt_) / early;
        const pw::Vector3 change =
            midTime_ > seenTime_ ? (velocity - before) / (0.5f * (recent + early)) : pw::Vector3{};
        const float holdLeft = std::max(0.0f, kHoldSeconds - held_);
        const float speed = aimVx_ != 0.0f ? std::abs(aimVx_) : SideViewAim::kFullPull;
        const float flight =
            std::abs(now->x - shooter->currentArrow->transform().position().x) / speed;
        const float ahead = holdLeft + flight;
        point = *now + velocity * ahead + change * (0.5f * ahead * ahead);
        // A cart's load runs straight and turns where it has been seen to turn.
        const ShuttleWatch* cart = CartWatch(aimed_.get());
        if (cart && cart->Learned()) point = {cart->Ahead(ahead), now->y, now->z};
        // The middle of the watch moves on with it.
        if (nowTime - midTime_ >= kMinWatchSeconds) {
            seenAt_ = midAt_;
            seenTime_ = midTime_;
            midAt_ = *now;
            midTime_ = nowTime;
        }
    }
    aimPoint_ = {point.x, point.y, point.z};
}

bool Autoplayer::InPlaneOfFlight() const {
    // A turntable carries its load out of the stone's plane and back: wait
    // (as long as a player would) until it will be there when the stone is.
    if (!aimed_ || held_ >= kLongestHold) return true;
    // Where a cart turns is learnt before a stone is trusted to it.
    if (OnCart(*aimed_.get())) {
        const ShuttleWatch* cart = CartWatch(aimed_.get());
        if (!cart || !cart->Learned()) return false;
    }
    const Shooter* shooter = world_.FindComponent<Shooter>().get();
    if (!shooter || !shooter->currentArrow) return true;
    const float stoneZ = shooter->currentArrow->transform().position().z;
    return std::abs(aimPoint_.z - stoneZ) <= kPlaneTolerance;
}

bool Autoplayer::StoneReady() {
    Shooter* shooter = world_.FindComponent<Shooter>().get();
    if (!shooter || shooter->isArrowShooted || shooter->isPressed) return false;
    const pw::SceneObject* stone = shooter->currentArrow.get();
    if (!stone || !stone->activeInHierarchy()) return false;
    if (stone != lastStone_) {
        lastStone_ = stone;
        settle_ = 0;
    }
    return ++settle_ > kSettleFrames;
}

bool Autoplayer::StoneReadyForAim() const {
    const Shooter* shooter = world_.FindComponent<Shooter>().get();
    const GameController* match = GameController::data.get();
    return shooter && match && match->isPlaying && !shooter->isArrowShooted &&
           shooter->currentArrow;
}

pw::Vector2 Autoplayer::AimPointer() {
    Shooter& shooter = *world_.FindComponent<Shooter>();
    SideViewAim aim{aimPoint_.x, aimPoint_.y, aimVx_, aimVy_};
    const float g = world_.Service<pw::PhysicsWorld>().gravity().magnitude();
    float mass = 1.0f;
    if (auto* body = shooter.arrowRigidbody.get()) mass = body->mass();
    const float sensitivity = IO::data ? IO::data->sensivity : 2.5f;
    const pw::ViewportPoint origin = world_.actions().DragOrigin();
    const pw::Vector3 from = shooter.currentArrow->transform().position();
    pw::Vector2 at = aim.Pointer(from, g, mass, sensitivity, {origin.x, origin.y});
    aimVy_ = aim.vy;
    if (hands_.kind() == Hands::Keys)
        at = OnKeyGrid(at, from, g, mass, sensitivity, {origin.x, origin.y}, shooter);
    return {std::clamp(at.x, 0.05f, 0.95f), std::clamp(at.y, 0.05f, 0.95f)};
}

pw::Vector2 Autoplayer::OnKeyGrid(pw::Vector2 at, pw::Vector3 from, float g, float mass,
                                  float sensitivity, pw::Vector2 press, const Shooter& shooter) {
    const pw::DragTuning& tuning = world_.actions().bindings().drag;
    const float step = tuning.keyRate * world_.time().unscaledDeltaTime;
    if (step <= 0.0f) return at;
    const float across = SideViewAim::kPullAcross * sensitivity;
    const int nearest = static_cast<int>(std::lround((at.x - press.x) / step));
    float bestError = std::numeric_limits<float>::max();
    pw::Vector2 best = at;
    int chosen = 0;
    bool found = false;
    for (int steps = nearest - kKeyGridTries; steps <= nearest + kKeyGridTries; ++steps) {
        const float dx = static_cast<float>(steps) * step;
        const float speedX = -dx * across / mass;
        // Only pulls the sling takes as they are: back far enough, and
        // not past its full power.
        if (std::abs(dx) > tuning.maxOffset || -speedX * mass < shooter.minPowerX()) continue;
        SideViewAim aim{aimPoint_.x, aimPoint_.y, speedX, aimVy_};
        const float dy = aim.Pointer(from, g, mass, sensitivity, press).y - press.y;
        if (std::hypot(speedX, aim.vy) * mass > shooter.maxPowerX() ||
            std::abs(dy) > tuning.maxOffset)
            continue;
        const float snapped = std::round(dy / step) * step;
        float error = std::abs(dy - snapped);
        // The choice of the frames before keeps a near tie, so that the
        // arrows do not chase a choice that flips as the stone is drawn back.
        if (keyGridChosen_ && steps == keyGridSteps_) error -= kKeyGridKeep * step;
        if (error < bestError) {
            bestError = error;
            best = {press.x + dx, press.y + snapped};
            chosen = steps;
            found = true;
        }
    }
    if (found) {
        keyGridSteps_ = chosen;
        keyGridChosen_ = true;
    }
    return best;
}

std::vector<pw::Bounds> Autoplayer::Obstacles(const pw::SceneObject& target) const {
    // The solid parts of the scenery the target stands in (its group),
    // except the breakables: a stone that meets one on the way breaks it.
    const pw::SceneObject* root = &target;
    while (root->parentObject())
        root = root->parentObject();
    std::vector<pw::Bounds> boxes;
    std::vector<const pw::SceneObject*> open{root};
    while (!open.empty()) {
        const pw::SceneObject* o = open.back();
        open.pop_back();
        if (!o->activeInHierarchy() || o->CompareTag(Arrow::kTagPickup)) continue;
        for (const auto& collider : o->GetComponents<pw::Collider>()) {
            if (collider->isActiveAndEnabled() && !collider->isTrigger())
                boxes.push_back(collider->bounds());
        }
        open.insert(open.end(), o->childObjects().begin(), o->childObjects().end());
    }
    return boxes;
}

bool Autoplayer::PathClear() const {
    // The arc the settled pull gives, from where the drawn-back stone is now.
    const Shooter* shooter = world_.FindComponent<Shooter>().get();
    const pw::SceneObject* target = aimed_.get();
    if (!shooter || !shooter->currentArrow || !target) return true;
    const pw::Vector3 from = shooter->currentArrow->transform().position();
    const float g = world_.Service<pw::PhysicsWorld>().gravity().magnitude();
    const float speedX =
        aimVx_ != 0.0f ? aimVx_
                       : -std::sqrt(std::max(0.0f, SideViewAim::kFullPull * SideViewAim::kFullPull -
                                                       aimVy_ * aimVy_));
    const Arc arc{from, speedX, aimVy_, g};
    return PathIsClear(arc, aimPoint_.x + kTargetClearance, Obstacles(*target), kPathMargin);
}

void Autoplayer::StartThrow(pw::Input& input) {
    const auto target = Target();
    if (!target) return;
    aimed_ = {};
    if (target->object) {
        const pw::SceneObject* o = target->object.get();
        const int tries = TriesAt(o);
        aimed_ = target->object;
        speedIndex_ = firstSpeed_ = tries % kSpeeds;
        speedsTried_ = 1;
        aimVx_ = kBreakableSpeeds[speedIndex_];
        seenTime_ = world_.time().time;
        bool counted = false;
        for (auto& [seen, n] : tries_) {
            if (seen == o) {
                ++n;
                counted = true;
            }
        }
        if (!counted) tries_.push_back({o, 1});
        aimPoint_ = BreakableCentre().value_or(target->point);
        seenAt_ = midAt_ = aimPoint_;
        midTime_ = seenTime_;
        pw::Log::Info("autoplay: throw at " + o->name() + " x " + std::to_string(aimPoint_.x) +
                      " y " + std::to_string(aimPoint_.y) + " try " + std::to_string(tries + 1) +
                      " speed " + std::to_string(aimVx_));
    } else {
        const float error = ControllerArcade::data ? kArcadeAimError : kAimError;
        boardOffset_ = {kBoardFrontOffset, error * Noise(), 0};
        aimPoint_ = target->point + boardOffset_;
        aimed_ = target->ring;
        seenAt_ = midAt_ = aimPoint_;
        seenTime_ = midTime_ = world_.time().time;
        aimVx_ = kBoardSpeed;
    }
    ++throws_;
    keyGridChosen_ = false;
    aimVy_ = 0.0f;
    aimRounds_ = 0;
    hands_.PullDown(input);
    step_ = Step::Aim;
}

void Autoplayer::Feed(pw::Input& input) {
    ++frames_;
    hands_.BeginFrame(input);
    WatchCarts();
    GameController* match = GameController::data.get();
    switch (step_) {
        case Step::TapUp:
            hands_.TapUp(input);
            step_ = Step::Watch;
            return;
        case Step::Aim:
            if (!StoneReadyForAim()) {
                hands_.PullUp(input);
                step_ = Step::Watch;
                return;
            }
            hands_.AimAt(input, AimPointer());
            if (++aimRounds_ >= kAimRounds) {
                // Something in the way of this arc: aim again on the next
                // one, and back to the first when none is clear.
                if (aimed_ && aimed_->CompareTag(Arrow::kTagPickup) && speedsTried_ <= kSpeeds &&
                    !PathClear()) {
                    speedIndex_ =
                        speedsTried_ < kSpeeds ? (speedIndex_ + 1) % kSpeeds : firstSpeed_;
                    ++speedsTried_;
                    aimVx_ = kBreakableSpeeds[speedIndex_];
                    pw::Log::Info("autoplay: something stands in the arc's way; speed " +
                                  std::to_string(aimVx_));
                    aimVy_ = 0.0f;
                    aimRounds_ = 0;
                    return;
                }
                step_ = Step::Hold;
                frames_ = 0;
                held_ = 0.0f;
            }
            return;
        case Step::Hold:
            held_ += world_.time().deltaTime;
            // A player keeps the aim on a moving object while holding.
            if (aimed_ && StoneReadyForAim()) {
                UpdateAim();
                hands_.AimAt(input, AimPointer());
            }
            // Keys move the pull at their own pace: it is let go once there.
            if (held_ >= kHoldSeconds && frames_ >= kMinHoldFrames && InPlaneOfFlight() &&
                (hands_.AimReached() || held_ >= kLongestHold))
                step_ = Step::Release;
            return;
        case Step::Release:
            hands_.PullUp(input);
            step_ = Step::Watch;
            return;
        case Step::Done:
            if (frames_ >= kResultFrames) pw::Application::Quit();
            return;
        case Step::Watch:
            break;
    }
    if (!match) return;
    if (match->gameState == GameController::State::Complete) {
        if (!reported_) {
            pw::Log::Outcome("autoplay: the game is over");
            pw::Log::Outcome("autoplay: " + std::to_string(throws_) + " throw(s)");
        }
        reported_ = true;
        // Alongside a replay the replay goes on from the result panel.
        if (!endsRun_) return;
        step_ = Step::Done;
        frames_ = 0;
        return;
    }
    if (reported_) NewMatch();
    if (Shown(match->WaitToEndPanel)) {
        Tap(input, "No_Revive_Game");
        return;
    }
    if (Tap(input, "StartPlay")) return;
    if (!match->isPlaying) {
        // Alongside a replay a pause or a panel is the replay's to pass.
        if (endsRun_ && ++idle_ == kStuckFrames) {
            pw::Log::Warning("autoplay: nothing to play (a panel the bot cannot pass); quitting");
            step_ = Step::Done;
            frames_ = kResultFrames;
        }
        return;
    }
    idle_ = 0;
    if (match->fpvMode) {
        if (hands_.SwitchViewDown(input)) step_ = Step::TapUp;
        return;
    }
    if (StoneReady()) StartThrow(input);
}

}  // namespace app
