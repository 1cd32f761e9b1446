#include "scenes/kit/effect_spot.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "scenery/destruction.hpp"

namespace scenes {

namespace {

// The height of the field, in metres, that `camera` shows at `at`.
float ViewHeightAt(const pw::Camera& camera, pw::Vector3 at) {
    if (camera.orthographic) return 2.0f * camera.orthographicSize;
    const float depth = std::max(camera.WorldToCameraPoint(at).z, camera.nearClipPlane);
    return 2.0f * depth * std::tan(camera.fieldOfView * pw::mathf::kDegToRad * 0.5f);
}

}  // namespace

void EffectSpot::OnEnable() {
    if (where) {
        if (const std::optional<pw::Vector3> at = where()) transform().SetPosition(*at);
    }
    auto emitter = gameObject().GetComponent<pw::ParticleEmitter>();
    if (!emitter) return;
    // One burst from the moment it is shown: last time's particles go, and
    // the emitter starts its cycle again here.
    emitter->Clear();
    emitter->SetEmission(false);
    emitter->SetEmission(true);
    if (!captured_) {
        captured_ = true;
        size_ = emitter->startSize;
        speed_ = emitter->startSpeed;
    }
    float k = 1.0f;
    if (const auto camera = pw::Camera::main(world()); camera && referenceViewHeight > 0.0f)
        k = std::max(1.0f, ViewHeightAt(*camera, transform().position()) / referenceViewHeight);
    emitter->startSize = {size_.min * k, size_.max * k};
    emitter->startSpeed = {speed_.min * k, speed_.max * k};
}

void BreakSpot::OnEnable() {
    Listen(destruction::OnCoins, [this](pw::Vector3 at) { last = at; });
}

}  // namespace scenes
