#include "scenes/kit/side_view_framing.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "game_state/match_state.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/viewport_rect.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {
namespace {

// The least x of the meshes at and under `root`, those hidden for now
// included: a board's side-view marker shows only once the view is switched.
std::optional<float> FarthestX(const pw::SceneObject& root) {
    std::optional<float> least;
    std::vector<const pw::SceneObject*> todo{&root};
    while (!todo.empty()) {
        const pw::SceneObject* o = todo.back();
        todo.pop_back();
        for (const auto& r : o->GetComponents<pw::MeshRenderer>()) {
            if (!r->mesh()) continue;
            const float x = pw::WorldBounds(r->mesh()->bounds(), r->transform()).min.x;
            least = least ? std::min(*least, x) : x;
        }
        for (const pw::SceneObject* c : o->childObjects())
            todo.push_back(c);
    }
    return least;
}

}  // namespace

void SideViewFraming::OnAfterFrame() {
    AdaptiveCamera* eye = camera.get();
    if (!eye) return;
    if (placed_) {
        Follow(*eye);
        return;
    }
    // Only while the side view has not been shown yet: its pose is what the
    // first switch restores.
    if (const MatchState* match = MatchState::current.get(); match && match->fpvMode) Place(*eye);
}

void SideViewFraming::Follow(AdaptiveCamera& eye) {
    const MatchState* match = MatchState::current.get();
    // As the camera itself: still while the match is paused or over.
    if (!match || !match->isPlaying || match->fpvMode) return;
    pw::Camera* lens = eye.thisCamera.get();
    if (!lens) return;
    const float aspect = world().Service<pw::Screen>().aspect();
    if (aspect != aspect_) {
        aspect_ = aspect;
        eye.CamFocusArrow();
    }
    pw::Vector3 p = eye.transform().position();
    p.y = groundY + lens->orthographicSize * (1.0f - 2.0f * groundLine);
    eye.transform().SetPosition(p);
}

void SideViewFraming::Place(AdaptiveCamera& camera) {
    AdaptiveCamera* eye = &camera;
    pw::SceneObject* pivot = eye->pivot.get();
    Shooter* shooter = eye->shooter.get();
    pw::SceneObject* stone = shooter ? shooter->currentArrow.get() : nullptr;
    pw::SceneObject* root = field ? field() : nullptr;
    if (!pivot || !stone || !root || !root->activeInHierarchy()) return;
    const std::optional<float> farthest = FarthestX(*root);
    if (!farthest) return;
    placed_ = true;

    // The view's width W is 1.15 times the stone's distance from the pivot,
    // and the field's far end sits `leftMargin` × W right of the pivot.
    const float stoneX = stone->transform().position().x;
    const float k = leftMargin * AdaptiveCamera::kFitMargin;
    const float pivotX = (*farthest - k * stoneX) / (1.0f - k);
    pw::Vector3 p = pivot->transform().position();
    p.x = pivotX;
    pivot->transform().SetPosition(p);

    const float width = (stoneX - pivotX) * AdaptiveCamera::kFitMargin;
    aspect_ = world().Service<pw::Screen>().aspect();
    const float halfHeight = width / (2.0f * aspect_);
    const float size = std::clamp(halfHeight, AdaptiveCamera::kMinSize, AdaptiveCamera::kMaxSize);
    eye->lastPos.y = groundY + size * (1.0f - 2.0f * groundLine);
}

}  // namespace scenes
