/*
 * Turns a drag of the pointer or of the Pull action into the throw of a stone. `OnFrame` starts
 * and ends the pull; `OnAfterFrame` turns the drag so far into force, power and angles and moves
 * bow, stone and preview to match; a release after a long enough hold calls `Shoot`, which uses
 * the values last left there. `isArrowShooted` blocks a new pull from the throw until `SpawnArrow`
 * loads the next stone. Stones come from the pool `Arrows`, which grows only when no inactive one
 * is left.
 */
#include "slingshot/shooter.hpp"

#include <cmath>

#include "audio/sound_controller.hpp"
#include "game_state/match_state.hpp"
#include "persistence/io.hpp"
#include "platform/core/number_format.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/ui_system.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"

namespace {

constexpr float kRadToDeg = 57.29578f;

void SetActive(const pw::Ref<pw::SceneObject>& object, bool active) {
    if (pw::SceneObject* o = object.get()) o->SetActive(active);
}

pw::SpriteRenderer* SpriteOf(const pw::Ref<pw::SceneObject>& object) {
    pw::SceneObject* o = object.get();
    return o ? o->GetComponentInChildren<pw::SpriteRenderer>(true).get() : nullptr;
}

// Walks depth first, an object's own joints before those of its children, so the order found
// follows the hierarchy. `OnCreate` relies on that order to tell the two band joints apart.
void CollectHinges(pw::SceneObject& object, std::vector<pw::Ref<pw::HingeJoint>>& out) {
    for (const auto& joint : object.GetComponents<pw::HingeJoint>())
        out.push_back(joint);
    for (pw::SceneObject* child : object.childObjects())
        CollectHinges(*child, out);
}

}  // namespace

Shooter::Shooter() {
    Expose("UpdateAim", &Shooter::UpdateAim);
    Expose("Shoot", &Shooter::Shoot);
    Expose("ClearAim", &Shooter::ClearAim);
    Expose(kIsPlayable, &Shooter::isplayable);
}

void Shooter::OnCreate() {
    // Made here because `OnStart` hangs the preview dots under it.
    SpawnedObjects = world().CreateObject("SpawnedObjects");
    isPressed = false;
    isArrowShooted = false;
    Arrows.clear();
    if (pw::SceneObject* bow = Bow.get()) {
        std::vector<pw::Ref<pw::HingeJoint>> hinges;
        CollectHinges(*bow, hinges);
        // Only the first two hinges found are used. With fewer, the joint left over keeps the
        // value it had, and `UpdateBowTransform` checks both for null.
        if (hinges.size() > 0) bowJoint_1 = hinges[0];
        if (hinges.size() > 1) bowJoint_2 = hinges[1];
    }
    js = pw::JointSpring{1000.0f, 0.0f, 0.0f};
}

void Shooter::OnStart() {
    auto dots = world().CreateObject("Dots", SpawnedObjects);
    // The list gets its full length before any dot exists, so index i stays dot i even when an
    // `Instantiate` fails; the empty entries are skipped wherever the dots are used.
    TrajectoryPoints.assign(static_cast<std::size_t>(trajectoryPointsCount_), {});
    for (int i = 0; i < trajectoryPointsCount_; ++i) {
        auto dot = world().Instantiate(ExtendedCrosshairPrefab);
        if (!dot) continue;
        dot->SetParent(dots, true);
        if (pw::SpriteRenderer* sprite = SpriteOf(dot)) sprite->SetEnabled(false);
        TrajectoryPoints[static_cast<std::size_t>(i)] = dot;
    }
}

// A scene without a `MatchState` counts as playing, so the sling works there too.
bool Shooter::MatchIsOff() const {
    const MatchState* match = MatchState::current.get();
    return match && !match->isPlaying;
}

pw::Vector3 Shooter::PointerViewport() const {
    return DragViewport(world().input().PointerPosition());
}

pw::Vector3 Shooter::DragViewport(pw::ViewportPoint p) {
    return {p.x, p.y, 0.0f};
}

void Shooter::PlayAnimator(const pw::Ref<pw::SceneObject>& object, const char* state) {
    pw::SceneObject* o = object.get();
    if (!o) return;
    if (auto animator = o->GetComponent<pw::Animator>()) animator->Play(state);
}

void Shooter::SetCameraFieldOfView(float degrees) {
    if (auto camera = pw::Camera::main(world())) camera->fieldOfView = degrees;
}

void Shooter::OnFrame() {
    // Comes before the return for a match that is off, so the band keeps following the bow and the
    // stone while play is stopped.
    UpdateBowString();
    pw::Actions& actions = world().actions();
    // A toggled pull needs to know whether its next press throws.
    actions.SetPullUnderWay(isPressed && !pullByPointer_);
    // A pull whose pad went away ends without a throw, paused or not: a
    // later press must start a new pull, not release this one.
    if (isPressed && !pullByPointer_ && actions.Lost(pw::Action::Pull)) CancelPull();
    if (MatchIsOff()) return;
    pw::Input& input = world().input();

    // A pull needs a loaded stone: a press while the last one is still in
    // flight would otherwise carry over to the next stone, even one the
    // rules hold back (the stone that stands loaded under a revive offer).
    // The pointer's press lands where it points; Pull (keys, a pad) is a
    // drag from a fixed origin (see Actions).
    const bool pointerPress = input.PointerWentDown();
    if ((pointerPress || actions.WentDown(pw::Action::Pull)) && !isPressed && !isArrowShooted) {
        // The interface's checks are about where a press lands: a pull by
        // keys or a pad lands nowhere. (A focused text field takes the keys
        // before they reach the game.)
        const pw::UiSystem* ui = world().FindService<pw::UiSystem>();
        if (pointerPress && ((ui && ui->selected()) || input.PointerOverInterface())) return;
        // Remembered for the whole pull: the release and the drag point must be read from the same
        // source as the press, or another device could end or bend the pull.
        pullByPointer_ = pointerPress;
        isPressed = true;
        mouseStartPos = pointerPress ? PointerViewport() : DragViewport(actions.DragOrigin());
        if (SoundController* sound = SoundController::data.get())
            sound->PlaySound(sound->bowString);
        PlayAnimator(SlingShotObject, "SlingActive");
        PlayAnimator(SlingInternal, "StrechBow");
        SetCameraFieldOfView(kPullFieldOfView);
        IsLoadShoot = true;
        pw::Log::Info("Strech");
    } else if (isPressed &&
               (pullByPointer_ ? input.PointerWentUp() : actions.WentUp(pw::Action::Pull))) {
        pw::Log::Info("Shoot");
        isPressed = false;
        PlayAnimator(SlingShotObject, "SlingshotDeactive");
        PlayAnimator(SlingInternal, "LeaveBow");
        SetCameraFieldOfView(kRestFieldOfView);
        IsLoadShoot = false;
        // `shoot_Time` still holds the sum up to the previous frame; the reset at the end of this
        // method comes after the test. A pull pressed in one frame and released three frames
        // later, at 0.02 s a frame, counts 0.06 s. A shorter hold than `kMinHoldSeconds` drops the
        // pull without a throw.
        if (!isArrowShooted && !outOfscreen && shoot_Time >= kMinHoldSeconds) {
            Shoot();
            SetActive(play_stopping_image, true);
            // `isplayable` takes the overlay down again; it is found by the name exposed in the
            // constructor.
            Invoke(kIsPlayable, kOverlaySeconds);
        }
        ClearAim();
    }
    // Told a second time because the branches above may have begun or ended a pull since the first
    // call.
    actions.SetPullUnderWay(isPressed && !pullByPointer_);

    if (IsLoadShoot) {
        shoot_Time += world().time().deltaTime;
        pw::Log::Info("waiting");
        pw::Log::Info(pw::FormatGeneral(shoot_Time));
    } else {
        shoot_Time = 0.0f;
    }
}

// Ends a pull without throwing; the stone stays loaded. The timer is cleared here as well because
// `OnFrame` may return for a match that is off before it gets to its own reset.
void Shooter::CancelPull() {
    pw::Log::Info("pull cancelled");
    isPressed = false;
    IsLoadShoot = false;
    shoot_Time = 0.0f;
    PlayAnimator(SlingShotObject, "SlingshotDeactive");
    PlayAnimator(SlingInternal, "LeaveBow");
    SetCameraFieldOfView(kRestFieldOfView);
    ClearAim();
}

// Recomputes the aim from the whole drag since the press, not from the last step. `Shoot` does no
// aiming of its own, so what this leaves in `ThrowForce` and `power` decides the throw.
void Shooter::OnAfterFrame() {
    if (MatchIsOff()) return;
    if (!isPressed || isArrowShooted) return;
    const pw::Vector3 current =
        pullByPointer_ ? PointerViewport() : DragViewport(world().actions().DragPoint());
    const bool fpv = MatchState::current && MatchState::current->fpvMode;
    if (fpv) {
        // In first person the drag only turns the bow; the power grows with the time held, up to
        // `maxPowerX_`.
        const pw::Vector2 d{mouseStartPos.x - current.x, mouseStartPos.y - current.y};
        angle_Z = -kAimDegreesPerViewport * d.y;
        angle_Y = -kAimDegreesPerViewport * d.x;
        power = pw::mathf::Clamp(power + kFirstPersonPullRate * world().time().deltaTime,
                                 kFirstPersonMinPower, maxPowerX_);
    } else {
        const pw::Vector2 force = GetForceFrom(mouseStartPos, current);
        ThrowForce = {force.x, force.y, 0.0f};
        angle_Y = 0.0f;
        power = ThrowForce.magnitude();
        // The force points to negative x, so the half turn makes a level throw come out as no
        // tilt: a force of (-10, 10) has the direction 135 degrees and gives 45.
        angle_Z = 180.0f - kRadToDeg * std::atan2(ThrowForce.y, ThrowForce.x);
    }
    // Maps the power to 0 at `minPowerX_` and 1 at `maxPowerX_`, which must differ. With limits of
    // 10 and 30, a power of 20 gives 0.5. Preview and draw-back both scale with this value.
    normalizedPower =
        (pw::mathf::Clamp(power, minPowerX_, maxPowerX_) - minPowerX_) / (maxPowerX_ - minPowerX_);

    if (pw::SceneObject* stone = currentArrow.get()) {
        const pw::Rigidbody* body = arrowRigidbody.get();
        // An impulse divided by the mass is the speed the stone gains, which is what the preview
        // needs. Without a usable mass it counts as 1, which also avoids a division by zero.
        const float mass = body && body->mass() > 0.0f ? body->mass() : 1.0f;
        UpdateTrajectory(stone->transform().position(), ThrowForce / mass);
    }

    // A drag into the screen's margin ends the pull. With `isPressed` false the later release no
    // longer reaches the branch in `OnFrame` that throws.
    if (current.x > 1.0f - kScreenMargin || current.x < kScreenMargin ||
        current.y < kScreenMargin || current.y > 1.0f - kScreenMargin) {
        outOfscreen = true;
        isPressed = false;
        ClearAim();
    } else {
        outOfscreen = false;
    }
    UpdateBowTransform();
}

// The force is opposite to the drag, as with a real sling. At a sensitivity of 1, a drag of (0.2,
// -0.1) viewports gives (-20, 6) before the limits. x is then held at `-minPowerX_` or below, so a
// drag the wrong way cannot turn the throw around. The cap on the length comes last and scales
// both parts, which keeps the direction but can bring x nearer to zero again.
pw::Vector2 Shooter::GetForceFrom(pw::Vector3 fromPos, pw::Vector3 toPos) const {
    const float s = IO::data ? IO::data->sensivity : IODataFile{}.sensivity;
    const pw::Vector2 d{toPos.x - fromPos.x, toPos.y - fromPos.y};
    pw::Vector2 v{s * 100.0f * d.x, s * 60.0f * d.y};
    v = -v;
    v.x = std::min(v.x, -minPowerX_);
    if (v.magnitude() > maxPowerX_) v = v.normalized() * maxPowerX_;
    return v;
}

void Shooter::Shoot() {
    isPressed = false;
    pw::Rigidbody* body = arrowRigidbody.get();
    const bool fpv = MatchState::current && MatchState::current->fpvMode;
    if (body) {
        // `SpawnArrow` left the stone kinematic; it must be freed before the impulses, which a
        // kinematic body does not respond to.
        body->SetKinematic(false);
        if (fpv) {
            body->AddRelativeForce(transform().forward() * power, pw::ForceMode::Impulse);
        } else {
            body->AddForce(ThrowForce, pw::ForceMode::Impulse);
        }
        body->AddRelativeTorque(kSpinImpulse, pw::ForceMode::Impulse);
    }
    // Set before `SetThrown`, which raises `OnThrow`, so handlers already find the stone in
    // flight.
    isArrowShooted = true;
    if (pw::SceneObject* stone = currentArrow.get()) {
        if (auto arrow = stone->GetComponent<Arrow>()) arrow->SetThrown(ThrowForce);
    }
    if (SoundController* sound = SoundController::data.get()) sound->PlayArrowShot();
    if (pw::SceneObject* crosshair = FPV_CrossHair.get())
        crosshair->transform().SetLocalPosition({});
    // From here on the camera follows the stone instead of riding the rig.
    if (AdaptiveCamera* camera = AdaptiveCamera::instance.get())
        camera->gameObject().SetParent({}, true);
}

// Hides the dots and the third-person marker, but only centres the first-person crosshair; whether
// that one is visible is up to `UpdateAim`.
void Shooter::ClearAim() {
    for (const auto& dot : TrajectoryPoints) {
        if (pw::SpriteRenderer* sprite = SpriteOf(dot)) sprite->SetEnabled(false);
    }
    SetActive(TPV_CrossHair, false);
    if (pw::SceneObject* crosshair = FPV_CrossHair.get())
        crosshair->transform().SetLocalPosition({});
}

void Shooter::isplayable() {
    SetActive(play_stopping_image, false);
}

void Shooter::UpdateAim() {
    const bool fpv = MatchState::current && MatchState::current->fpvMode;
    SetActive(FPV_CrossHair, fpv);
}

// Loads the next stone and, by clearing `isArrowShooted`, allows a new pull. The bow goes back to
// its rest pose first, which undoes the turn of the last aim before the stone is attached.
void Shooter::SpawnArrow(pw::Vector3 newPos, float lifeTime) {
    isArrowShooted = false;
    if (pw::SceneObject* bow = Bow.get()) {
        bow->transform().SetPosition(newPos);
        bow->transform().SetRotation(pw::Quaternion::Euler(kRigEuler));
    }
    pw::Ref<pw::SceneObject> next;
    // An inactive stone is a free one: `Arrow::Disable` switches it off after its flight. Entries
    // whose object has gone are passed over.
    for (const auto& stone : Arrows) {
        if (stone && !stone->activeInHierarchy()) {
            next = stone;
            break;
        }
    }
    if (!next) {
        AddPoolArrow(newPos);
        return;
    }
    currentArrow = next;
    next->SetActive(true);
    arrowRigidbody = next->GetComponent<pw::Rigidbody>();
    // Held kinematic until `Shoot`, or gravity would pull the stone out of the sling.
    if (pw::Rigidbody* body = arrowRigidbody.get()) body->SetKinematic(true);
    if (auto arrow = next->GetComponent<Arrow>()) arrow->arrowLifeTime = lifeTime;
    // The parent must be set before the local position, which is measured from the bow.
    next->SetParent(Bow, true);
    next->transform().SetLocalPosition(kLoadedPosition);
    next->transform().SetRotation(pw::Quaternion::Euler(kLoadedEuler));
    startPos = kLoadedPosition;
    // Emptied first so that it cannot keep pointing into the previous stone. If the new stone has
    // no first child it stays empty, and the band is drawn unloaded.
    BowStringMiddle = {};
    if (auto first = next->child(0)) BowStringMiddle = first->child(2);
}

// Adds one stone and starts `SpawnArrow` over. The stone has to be inactive by then, or the search
// would not find it and would add another without end. If the template is missing, the calls stop
// here with no stone loaded.
void Shooter::AddPoolArrow(pw::Vector3 newPos) {
    auto stone = world().Instantiate(ArrowPrefab, kLoadedPosition, pw::Quaternion::identity());
    if (!stone) return;  // the template is missing: logged by the world
    stone->SetActive(false);
    Arrows.push_back(stone);
    SpawnArrow(newPos, 1.0f);
}

void Shooter::UpdateTrajectory(pw::Vector3 from, pw::Vector3 forceVector) {
    const float np = normalizedPower;
    if (MatchState::current && MatchState::current->fpvMode) {
        if (pw::SceneObject* crosshair = FPV_CrossHair.get()) {
            if (pw::SceneObject* holder = crosshair->parentObject()) {
                holder->transform().SetLocalPosition(kCrosshairHolderPosition);
            }
            // The crosshair shows the power by depth and turn: at `np` 0.5 it sits at z = -4,
            // turned by 90 degrees.
            crosshair->transform().SetLocalPosition({0.0f, 0.0f, -(2.0f * np + 3.0f)});
            crosshair->transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f * np});
        }
        return;
    }
    const pw::PhysicsWorld& physics = world().Service<pw::PhysicsWorld>();
    const float g2 = physics.gravity2D().magnitude();
    const float g3 = physics.gravity().magnitude();
    const float speed = pw::Vector2{forceVector.x, forceVector.y}.magnitude();
    const float theta = std::atan2(forceVector.y, forceVector.x);
    // The point of the flight after t seconds, without drag. From the origin with a velocity of
    // (-6, 8) the speed is 10; at t = 0.2 and a gravity of 10 the point is (-1.2, 1.4), the 1.6
    // climbed less 0.2 fallen.
    auto along = [&](float t) {
        return pw::Vector3{from.x + speed * t * std::cos(theta),
                           from.y + speed * t * std::sin(theta) - 0.5f * g2 * t * t, 0.0f};
    };

    if (isAimExtended) {
        const int n = trajectoryPointsCount_;
        float t = 0.05f;
        for (int i = 0; i < n; ++i, t += 0.05f) {
            // The first two dots stay hidden, but t still advances for them, so dot 2 stands at
            // 0.15 s.
            if (i < 2) continue;
            pw::SceneObject* dot = TrajectoryPoints[static_cast<std::size_t>(i)].get();
            if (!dot) continue;
            dot->transform().SetPosition(along(t));
            // Dots shrink along the path without reaching zero: of 20, dot 10 has half size and
            // the last a twentieth.
            const float shrink = 1.0f - static_cast<float>(i) / static_cast<float>(n);
            dot->transform().SetLocalScale({shrink, shrink, 1.0f});
            if (pw::SpriteRenderer* sprite =
                    SpriteOf(TrajectoryPoints[static_cast<std::size_t>(i)])) {
                sprite->sortingOrder = i;
                sprite->SetEnabled(true);
            }
            dot->transform().SetEulerAngles(
                {0.0f, 0.0f, kRadToDeg * std::atan2(forceVector.y - t * g3, forceVector.x)});
        }
        return;
    }
    pw::SceneObject* marker = TPV_CrossHair.get();
    if (!marker) return;
    // Without the extended aim a single marker, 0.2 s ahead, stands for the path and shows the
    // power. At `np` 0.5 it has the scale 0.75, half a turn and a blue of 0.5.
    marker->transform().SetPosition(along(0.2f));
    const float size = pw::mathf::Lerp(0.0f, 1.5f, np);
    marker->transform().SetLocalScale({size, size, 1.0f});
    marker->transform().SetLocalRotation(pw::Quaternion::Euler(0.0f, 0.0f, 360.0f * np));
    if (auto child = marker->child(0)) {
        if (auto sprite = child->GetComponent<pw::SpriteRenderer>()) sprite->color.b = 1.0f - np;
    }
    marker->SetActive(true);
}

void Shooter::UpdateBowTransform() {
    if (pw::SceneObject* stone = currentArrow.get()) {
        // Measured from `startPos` and not from where the stone is now, so the draw-back does not
        // add up from frame to frame.
        stone->transform().SetLocalPosition(startPos - transform().right() *
                                                           (normalizedPower * kBandDrawBack));
    }
    if (pw::SceneObject* bow = Bow.get()) {
        bow->transform().SetEulerAngles({0.0f, angle_Y - 180.0f, angle_Z});
    }
    // Both joints get the same spring, whose target follows the power: 30 gives 20.
    js.targetPosition = power / 1.5f;
    js.damper = 40.0f;
    if (auto* joint = bowJoint_2.get()) joint->SetSpring(js);
    if (auto* joint = bowJoint_1.get()) joint->SetSpring(js);
}

void Shooter::UpdateBowString() {
    pw::LineRenderer* band = BowString.get();
    pw::SceneObject* start = BowStringStart.get();
    pw::SceneObject* end = BowStringEnd.get();
    if (!band || !start || !end) return;
    pw::SceneObject* middle = BowStringMiddle.get();
    // Once the stone has left, or while none is loaded, the middle point falls on the start, so
    // the band runs straight from end to end instead of trailing after the stone.
    const bool pouchLoaded = middle && middle->activeInHierarchy() && !isArrowShooted;
    band->SetPositions(
        {start->transform().position(),
         pouchLoaded ? middle->transform().position() : start->transform().position(),
         end->transform().position()});
}
