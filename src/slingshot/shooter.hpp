#pragma once
// `Shooter`: the slingshot controller of a game scene. It turns a
// press-drag-release into a launch: while the player holds and drags it
// computes the pull, bends the sling and shows the aim; on release it gives
// the loaded stone an impulse and a spin. It owns the stone pool and loads
// the next stone whenever a mode controller asks.
//
// Third-person view aims by the drag vector; first-person view turns the rig
// by the drag and grows the pull with the time held. The drag is the
// pointer's, or for a pull by keys or a pad the action layer's drag point.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input_event.hpp"
#include "platform/physics/hinge_joint.hpp"

namespace pw {
class LineRenderer;
class Rigidbody;
}  // namespace pw

class Shooter : public pw::Component {
  public:
    static constexpr float kMinHoldSeconds = 0.5f;
    static constexpr float kScreenMargin = 0.02f;
    static constexpr float kPullFieldOfView = 70.0f;
    static constexpr float kRestFieldOfView = 90.0f;
    static constexpr float kFirstPersonPullRate = 100.0f;  // pull per second held
    static constexpr float kFirstPersonMinPower = 0.2f;
    static constexpr float kAimDegreesPerViewport = 50.0f;
    static constexpr float kOverlaySeconds = 3.0f;
    static constexpr pw::Op kIsPlayable{"isplayable"};
    static constexpr float kBandDrawBack = 1.5f;  // units the stone is drawn back at full pull
    static inline const pw::Vector3 kSpinImpulse{0.0f, 0.0f, -150.0f};
    static inline const pw::Vector3 kLoadedPosition{-3.0f, -0.81f, 0.65f};
    static inline const pw::Vector3 kRigEuler{0.0f, -180.0f, 0.0f};
    static inline const pw::Vector3 kLoadedEuler{0.0f, -90.0f, 0.0f};
    static inline const pw::Vector3 kCrosshairHolderPosition{3.0f, -0.275f, 0.7f};

    pw::Ref<pw::SceneObject> TPV_CrossHair;
    pw::Ref<pw::SceneObject> FPV_CrossHair;
    std::string ExtendedCrosshairPrefab;  // object template of one trajectory dot
    std::string ArrowPrefab;              // object template of the stone
    pw::Ref<pw::SceneObject> Bow;
    pw::Ref<pw::LineRenderer> BowString;
    pw::Ref<pw::SceneObject> BowStringStart;
    pw::Ref<pw::SceneObject> BowStringEnd;
    pw::Ref<pw::SceneObject> BowStringMiddle;
    pw::Ref<pw::SceneObject> currentArrow;
    bool isPressed = false;
    bool isArrowShooted = false;
    bool isAimExtended = false;
    pw::Ref<pw::HingeJoint> bowJoint_1;
    pw::Ref<pw::HingeJoint> bowJoint_2;
    pw::JointSpring js{};
    pw::Vector3 mouseStartPos{};
    pw::Ref<pw::Rigidbody> arrowRigidbody;
    std::vector<pw::Ref<pw::SceneObject>> Arrows;
    std::vector<pw::Ref<pw::SceneObject>> TrajectoryPoints;
    pw::Ref<pw::SceneObject> SpawnedObjects;
    pw::Vector3 ThrowForce{};
    float power = 0.0f;
    bool outOfscreen = false;
    float normalizedPower = 0.0f;
    pw::Vector3 startPos{};
    float angle_Z = 0.0f;
    float angle_Y = 0.0f;
    pw::Ref<pw::SceneObject> SlingShotObject;
    pw::Ref<pw::SceneObject> SlingInternal;
    pw::Ref<pw::SceneObject> play_stopping_image;
    float shoot_Time = 0.0f;
    bool IsLoadShoot = false;

    Shooter();

    void SpawnArrow(pw::Vector3 newPos, float lifeTime);
    void UpdateAim();
    void AddPoolArrow(pw::Vector3 newPos);
    void Shoot();
    void ClearAim();
    void isplayable();
    pw::Vector2 GetForceFrom(pw::Vector3 fromPos, pw::Vector3 toPos) const;

    // The aim display, the rig and the band, following the pull.
    void UpdateTrajectory(pw::Vector3 startPos, pw::Vector3 forceVector);
    void UpdateBowTransform();
    void UpdateBowString();

    int trajectoryPointsCount() const { return trajectoryPointsCount_; }
    float minPowerX() const { return minPowerX_; }
    float maxPowerX() const { return maxPowerX_; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

  private:
    bool MatchIsOff() const;
    pw::Vector3 PointerViewport() const;
    static pw::Vector3 DragViewport(pw::ViewportPoint p);
    // Ends a pull with no release step (its pad went away): the sling
    // springs back, the aim goes and nothing is thrown.
    void CancelPull();
    void PlayAnimator(const pw::Ref<pw::SceneObject>& object, const char* state);
    void SetCameraFieldOfView(float degrees);

    // The pull in progress came from the pointer (else from Pull: keys, a pad).
    bool pullByPointer_ = true;
    int trajectoryPointsCount_ = 10;
    float minPowerX_ = 10.0f;
    float maxPowerX_ = 45.0f;
};
