#include "slingshot/adaptive_camera.hpp"

#include <cmath>

#include "game_state/match_state.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/follow_clearance.hpp"
#include "slingshot/shooter.hpp"

namespace {
constexpr float kPi = 3.1415927f;
}

AdaptiveCamera::AdaptiveCamera() {
    Expose("GotoFPV", &AdaptiveCamera::GotoFPV);
    Expose("GotoTPV", &AdaptiveCamera::GotoTPV);
    Expose("CamFocusArrow", &AdaptiveCamera::CamFocusArrow);
}

void AdaptiveCamera::OnCreate() {
    instance = self<AdaptiveCamera>();
    thisCamera = gameObject().GetComponent<pw::Camera>();
}

void AdaptiveCamera::OnAfterFrame() {
    if (MatchState* match = MatchState::current.get(); match && !match->isPlaying) return;
    pw::Transform& t = transform();
    if (MatchState::current && MatchState::current->fpvMode) {
        Shooter* s = shooter.get();
        if (s && s->isArrowShooted) {
            if (pw::SceneObject* stone = s->currentArrow.get()) {
                // The drawn pose, so the stone sits still in the picture;
                // short of any prop between the stone and the follow point.
                const pw::Vector3 at = stone->transform().drawnPosition();
                t.SetPosition(
                    ClearFollowPoint(world().Service<pw::PhysicsWorld>(), at, at + kFollowOffset));
            }
        }
        return;
    }
    if (needResize) ZoomStep();
    pw::Camera* camera = thisCamera.get();
    pw::SceneObject* p = pivot.get();
    if (!camera || !p) return;
    const float vx = camera->WorldToViewportPoint(p->transform().position()).x;
    pw::Vector3 position = t.position();
    position.x += kPivotCorrection * vx;
    t.SetPosition(position);
}

void AdaptiveCamera::ZoomStep() {
    currentLerpTime += world().time().deltaTime;
    // Without this cap the sine below would pass its peak and the size would swing back.
    if (currentLerpTime > resizeTime) currentLerpTime = resizeTime;
    // A quarter sine wave starts fast and ends gently: half the time gives about 0.71 of the
    // change.
    const float a = std::sin(currentLerpTime / resizeTime * kPi * 0.5f);
    if (pw::Camera* camera = thisCamera.get()) {
        camera->orthographicSize = pw::mathf::Lerp(fromSize, toSize, a);
    }
    if (a >= 1.0f) needResize = false;
}

void AdaptiveCamera::ResizeCamera(float newSize, float time) {
    // Must be above zero, because ZoomStep divides by it.
    resizeTime = time;
    toSize = pw::mathf::Clamp(newSize, kMinSize, kMaxSize);
    // Starting from the present size lets a new request interrupt a running zoom without a jump.
    fromSize = thisCamera ? thisCamera->orthographicSize : toSize;
    currentLerpTime = 0.0f;
    needResize = true;
}

void AdaptiveCamera::ChangeCameraPosition(pw::Vector3 objPos) {
    if (MatchState::current && MatchState::current->fpvMode) return;
    pw::Camera* camera = thisCamera.get();
    if (!camera) return;
    // The point's distance from the pivot, in view widths: the correction
    // keeps the pivot at the left edge, so this is where the point ends up
    // once it has settled. Measured from the edge instead, a switch from a
    // pose whose pivot is not yet at the edge (the scene's first one) would
    // size the view for the wrong distance and leave the sling outside it.
    float v = camera->WorldToViewportPoint(objPos).x;
    if (pw::SceneObject* p = pivot.get())
        v -= camera->WorldToViewportPoint(p->transform().position()).x;
    ResizeCamera(v * kFitMargin * camera->orthographicSize, 1.0f);
}

void AdaptiveCamera::CamFocusArrow() {
    Shooter* s = shooter.get();
    if (!s) return;
    pw::SceneObject* stone = s->currentArrow.get();
    if (!stone) return;
    Arrow* arrow = stone->GetComponent<Arrow>().get();
    // A stone in flight is not refitted, so the zoom chosen for the loaded stone stays.
    if (arrow && !arrow->thrown) ChangeCameraPosition(stone->transform().position());
}

void AdaptiveCamera::GotoFPV() {
    MatchState* match = MatchState::current.get();
    pw::Transform& t = transform();
    // The pose is saved only when coming from the side view; a repeated call would otherwise store
    // the seat behind the sling as the pose to return to.
    if (!match || !match->fpvMode) {
        lastPos = t.position();
        lastRot = t.rotation();
    }
    if (match) match->fpvMode = true;
    if (pw::Camera* camera = thisCamera.get()) {
        camera->orthographic = false;
        camera->fieldOfView = kFirstPersonFieldOfView;
    }
    if (Shooter* s = shooter.get(); s && s->Bow) {
        gameObject().SetParent(s->Bow, false);
        t.SetLocalPosition(kSeatPosition);
        t.SetLocalEulerAngles(kSeatEuler);
    }
}

void AdaptiveCamera::GotoTPV() {
    if (MatchState* match = MatchState::current.get()) match->fpvMode = false;
    if (pw::Camera* camera = thisCamera.get()) camera->orthographic = true;
    gameObject().SetParent({}, true);
    transform().SetPosition(lastPos);
    transform().SetRotation(lastRot);
    // Comes last because the fit is skipped while fpvMode is set, and it measures with the
    // restored pose and orthographic projection.
    CamFocusArrow();
}
