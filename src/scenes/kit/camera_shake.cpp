#include "scenes/kit/camera_shake.hpp"

#include <cmath>

#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "slingshot/arrow.hpp"

namespace scenes {
namespace {

// Swings a second across and up: two rates that never line up, so the
// view wanders rather than bobbing on a line.
constexpr float kAcrossRate = 53.0f;
constexpr float kUpRate = 41.0f;

}  // namespace

void CameraShake::Shake() {
    if (!world().Service<pw::AccessSettings>().cameraShake) return;
    left_ = seconds;
}

void CameraShake::OnEnable() {
    Listen(Arrow::OnHit, [this](int, float) { Shake(); });
}

void CameraShake::OnDisable() {
    left_ = 0.0f;
    Place(0.0f);
}

void CameraShake::OnAfterFrame() {
    if (left_ <= 0.0f) return;
    if (!world().Service<pw::AccessSettings>().cameraShake) {
        left_ = 0.0f;
        Place(0.0f);
        return;
    }
    left_ -= world().time().deltaTime;
    Place(left_ > 0.0f && seconds > 0.0f ? left_ / seconds : 0.0f);
    if (left_ <= 0.0f) left_ = 0.0f;
}

// `along`: 1 at the start of the shake, 0 at its end (at rest).
void CameraShake::Place(float along) {
    auto camera = gameObject().GetComponent<pw::Camera>();
    if (!camera) return;
    if (along <= 0.0f) {
        camera->shakeOffset = {};
        return;
    }
    const float t = (1.0f - along) * seconds;
    const float reach = amplitude * along * along;
    const pw::Transform& eye = transform();
    camera->shakeOffset = eye.right() * (reach * std::sin(t * kAcrossRate)) +
                          eye.up() * (reach * std::sin(t * kUpRate + 1.0f));
}

}  // namespace scenes
