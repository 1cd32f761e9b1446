/*
 * Finds the targets once, gives each a glow object, then places, sizes or hides every glow after
 * each frame. The search waits until the field exists and is active; from then on the list of
 * halos is fixed, and a target added later gets none. Each frame first decides whether the player
 * is aiming, then measures each target's drawn bounds and sets the glow on the line of sight
 * beyond it.
 */
#include "scenes/kit/target_halos.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game_state/match_state.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_bounds.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenery/destruction.hpp"
#include "scenes/kit/props.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {
namespace {

// The disc and ring meshes have an outer radius of 1 together, so the scale set each frame is the
// glow's radius in metres.
constexpr int kSegments = 32;
// The glow's core and its fainter edge, as parts of its radius.
constexpr float kCore = 0.72f;
const pw::Color kCoreColor{1.0f, 0.93f, 0.55f, 0.42f};
const pw::Color kEdgeColor{1.0f, 0.93f, 0.55f, 0.2f};
// Metres the glow stands behind the target's far side.
constexpr float kBehind = 0.05f;

// Looks at direct children alone, so the board's own frame is matched and not an object further
// up.
bool CarriesRings(const pw::SceneObject& o) {
    for (const pw::SceneObject* c : o.childObjects()) {
        if (c->layer() == Arrow::kScoringLayer) return true;
    }
    return false;
}

}  // namespace

void TargetHalos::Build(pw::SceneObject& root) {
    const auto core = pw::Material::Transparent(kCoreColor, /*lit=*/false);
    const auto edge = pw::Material::Transparent(kEdgeColor, /*lit=*/false);
    const auto coreMesh = pw::MeshBuilder::Disc(kCore, kSegments);
    const auto edgeMesh = pw::MeshBuilder::Ring(kCore, 1.0f, kSegments);
    std::vector<pw::SceneObject*> todo{&root};
    while (!todo.empty()) {
        pw::SceneObject* o = todo.back();
        todo.pop_back();
        const auto breakable = o->GetComponent<destruction>();
        if (breakable || CarriesRings(*o)) {
            // The glow gets no parent: it stays out of the tree whose bounds are measured, and its
            // local scale is its real size. In return, it must be hidden by hand when the target
            // goes.
            Halo halo{o->self(), breakable, Node(world(), "TargetHalo", {})};
            auto a = halo.glow->AddComponent<pw::MeshRenderer>(coreMesh, core);
            auto b = Prop(world(), "Edge", halo.glow, edgeMesh, kEdgeColor, {}, /*lit=*/false);
            b->GetComponent<pw::MeshRenderer>()->SetSharedMaterial(edge);
            halo.glow->SetActive(false);
            halos_.push_back(std::move(halo));
            continue;  // a target's own parts are not targets
        }
        for (pw::SceneObject* c : o->childObjects())
            todo.push_back(c);
    }
}

void TargetHalos::OnAfterFrame() {
    AdaptiveCamera* eye = camera.get();
    if (!built_) {
        pw::SceneObject* root = field ? field() : nullptr;
        // built_ stays false here, so the search is tried again next frame.
        if (!root || !root->activeInHierarchy()) return;
        built_ = true;
        Build(*root);
    }
    const MatchState* match = MatchState::current.get();
    const Shooter* shooter = eye ? eye->shooter.get() : nullptr;
    pw::Camera* lens = eye ? eye->thisCamera.get() : nullptr;
    // An orthographic lens is ruled out because the sizing below needs a field of view.
    const bool aiming = match && match->fpvMode && lens && !lens->orthographic && shooter &&
                        !shooter->isArrowShooted;
    for (const Halo& halo : halos_) {
        pw::SceneObject* glow = halo.glow.get();
        if (!glow) continue;
        const pw::SceneObject* target = halo.target.get();
        const destruction* breakable = halo.breakable.get();
        // Left empty unless the player is aiming at a present, active, unbroken target with
        // something drawn. A filled box therefore also means that lens is not null, which the code
        // below relies on.
        std::optional<pw::Mesh::Bounds> box;
        if (aiming && target && target->activeInHierarchy() && !(breakable && breakable->broken()))
            box = pw::TreeBounds(*target, pw::TreeMeshes::Drawn);
        if (!box) {
            if (glow->activeSelf()) glow->SetActive(false);
            continue;
        }
        const pw::Vector3 centre = (box->min + box->max) * 0.5f;
        const pw::Vector3 half = (box->max - box->min) * 0.5f;
        const float radius = std::max({half.x, half.y, half.z});
        const pw::Vector3 eyeAt = lens->transform().position();
        pw::Vector3 away = centre - eyeAt;
        const float distance = away.magnitude();
        // With the eye at the target's centre there is no direction to divide out, so the glow
        // keeps its last state.
        if (distance < 1e-3f) continue;
        away = away * (1.0f / distance);
        // A target with half extents 0.1, 0.3 and 0.1 has radius 0.3, so its glow stands 0.35 m
        // beyond the centre as seen from the eye.
        const pw::Vector3 at = centre + away * (radius + kBehind);
        const float depth = std::max(lens->WorldToCameraPoint(at).z, lens->nearClipPlane);
        const float viewHeight =
            2.0f * depth * std::tan(lens->fieldOfView * pw::mathf::kDegToRad * 0.5f);
        // The larger of the two radii wins. At depth 50 with a 60-degree view, the view is 57.7 m
        // high and the floor is 0.5 * 0.045 * 57.7 = 1.3 m, while a target of radius 0.3 asks for
        // just 0.39; close up, the target's own size takes over.
        const float size = std::max(radius * growth, 0.5f * minHeight * viewHeight);
        pw::Transform& t = glow->transform();
        t.SetPosition(at);
        // Its face (-z) to the camera.
        t.SetRotation(pw::Quaternion::LookRotation(away));
        t.SetLocalScale({size, size, size});
        if (!glow->activeSelf()) glow->SetActive(true);
    }
}

}  // namespace scenes
