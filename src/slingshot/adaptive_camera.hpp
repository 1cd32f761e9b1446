#pragma once
// `AdaptiveCamera`: the game scene's camera. It switches between the two
// views of the match and moves the camera in each: in third-person view an
// orthographic side view that keeps `pivot` at the left edge and eases its
// size so the loaded stone fits; in first-person view a perspective view
// from behind the sling that follows the stone once it is launched, never
// from inside a prop (follow_clearance.hpp).

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class Camera;
}
class Shooter;

class AdaptiveCamera : public pw::Component {
  public:
    static constexpr float kMinSize = 4.0f;
    static constexpr float kMaxSize = 50.0f;
    static constexpr float kFitMargin = 1.15f;        // the point lands at 1/1.15 of the width
    static constexpr float kPivotCorrection = 20.0f;  // world units per viewport width, a frame
    static constexpr float kFirstPersonFieldOfView = 90.0f;
    static inline const pw::Vector3 kFollowOffset{2.5f, 0.5f, 0.0f};
    static inline const pw::Vector3 kSeatPosition{-2.5f, 0.0f, 0.75f};
    static inline const pw::Vector3 kSeatEuler{0.0f, 90.0f, 0.0f};

    static inline pw::Ref<AdaptiveCamera> instance;

    pw::Ref<pw::SceneObject> pivot;
    pw::Ref<Shooter> shooter;
    float currentLerpTime = 0.0f;
    float resizeTime = 1.0f;
    bool needResize = false;
    float fromSize = 0.0f;
    float toSize = 0.0f;
    pw::Ref<pw::Camera> thisCamera;
    pw::Vector3 lastPos{};
    pw::Quaternion lastRot{};

    AdaptiveCamera();

    void GotoFPV();
    void GotoTPV();
    void CamFocusArrow();
    void ChangeCameraPosition(pw::Vector3 objPos);
    void ResizeCamera(float newSize, float time);

  protected:
    void OnCreate() override;
    void OnAfterFrame() override;

  private:
    void ZoomStep();
};
