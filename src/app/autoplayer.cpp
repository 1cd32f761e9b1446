#include "app/autoplayer.hpp"

#include <algorithm>
#include <cmath>

#include "match/game_controller.hpp"
#include "persistence/io.hpp"
#include "platform/core/world.hpp"
#include "platform/device/application.hpp"
#include "platform/device/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"
#include "slingshot/side_view_aim.hpp"

namespace app {
namespace {

// Moves of the pointer while the pull settles on its aim.
constexpr int kAimRounds = 10;
// Where a stone touching a board's front has its centre, in front of the rings.
constexpr float kBoardFrontOffset = 0.17f;

bool Shown(const pw::Ref<pw::SceneObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

Autoplayer::Autoplayer(pw::World& world, std::uint64_t seed)
    : world_(world), state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}

float Autoplayer::Noise() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    const auto bits = static_cast<std::uint32_t>(state_ >> 40);  // 24 bits
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

void Autoplayer::Pointer(pw::Input& input, pw::InputEvent::Type type, pw::Vector2 at) {
    pw::InputEvent event;
    event.type = type;
    event.point = {at.x, at.y};
    input.Apply(event);
}

bool Autoplayer::Tap(pw::Input& input, const char* widget) {
    const auto at = pw::WidgetPressPoint(world_, widget);
    if (!at) return false;
    at_ = {at->x, at->y};
    Pointer(input, pw::InputEvent::Type::Down, at_);
    step_ = Step::TapUp;
    return true;
}

std::optional<pw::Vector3> Autoplayer::Target() const {
    // The centre ring of the nearest board in play.
    std::optional<pw::Vector3> best;
    for (const auto& ring : world_.FindAllWithTag(Arrow::kTagTarget)) {
        if (!ring || ring->name() != "10" || !ring->activeInHierarchy()) continue;
        const pw::Vector3 p = ring->transform().position();
        if (!best || p.x > best->x) best = p;
    }
    return best;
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
    const pw::Vector2 at =
        aim.Pointer(shooter.currentArrow->transform().position(), g, mass, sensitivity);
    aimVy_ = aim.vy;
    return {std::clamp(at.x, 0.05f, 0.95f), std::clamp(at.y, 0.05f, 0.95f)};
}

void Autoplayer::StartThrow(pw::Input& input) {
    const auto target = Target();
    if (!target) return;
    aimPoint_ = {target->x + kBoardFrontOffset, target->y + kAimError * Noise(), target->z};
    aimVy_ = 0.0f;
    aimRounds_ = 0;
    at_ = {0.5f, 0.5f};
    Pointer(input, pw::InputEvent::Type::Down, at_);
    step_ = Step::Aim;
}

void Autoplayer::Feed(pw::Input& input) {
    ++frames_;
    GameController* match = GameController::data.get();
    switch (step_) {
        case Step::TapUp:
            Pointer(input, pw::InputEvent::Type::Up, at_);
            step_ = Step::Watch;
            return;
        case Step::Aim:
            if (!StoneReadyForAim()) {
                Pointer(input, pw::InputEvent::Type::Up, at_);
                step_ = Step::Watch;
                return;
            }
            at_ = AimPointer();
            Pointer(input, pw::InputEvent::Type::Move, at_);
            if (++aimRounds_ >= kAimRounds) {
                step_ = Step::Hold;
                frames_ = 0;
            }
            return;
        case Step::Hold:
            if (frames_ >= kHoldFrames) step_ = Step::Release;
            return;
        case Step::Release:
            Pointer(input, pw::InputEvent::Type::Up, at_);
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
        if (!reported_) pw::Log::Outcome("autoplay: the game is over");
        reported_ = true;
        step_ = Step::Done;
        frames_ = 0;
        return;
    }
    if (Shown(match->WaitToEndPanel)) {
        Tap(input, "No_Revive_Game");
        return;
    }
    if (Tap(input, "StartPlay")) return;
    if (!match->isPlaying) {
        if (++idle_ == kStuckFrames) {
            pw::Log::Warning("autoplay: nothing to play (a panel the bot cannot pass); quitting");
            step_ = Step::Done;
            frames_ = kResultFrames;
        }
        return;
    }
    idle_ = 0;
    if (match->fpvMode) {
        Tap(input, "SwitchViewMode");
        return;
    }
    if (StoneReady()) StartThrow(input);
}

}  // namespace app
