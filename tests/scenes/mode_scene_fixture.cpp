/*
 * Reaches the running match and its camera for scene tests, and merges mesh rectangles into the
 * view area a subtree covers.
 */
#include "scenes/mode_scene_fixture.hpp"

#include <algorithm>
#include <vector>

#include "match/game_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace arcadetest {

GameController& ModeSceneTest::match() {
    return *GameController::data;
}

// ThrowThrough calls this before each throw, so a repeat call must leave the side view alone.
void ModeSceneTest::ToSideView() {
    if (match().fpvMode) match().SwitchViewMode();
}

// Call after StartScene: world is null until then.
pw::Camera& ModeSceneTest::lens() {
    return *pw::Camera::main(*world);
}

std::optional<pw::ViewportRect> ModeSceneTest::RectOf(const pw::SceneObject& root, Meshes which) {
    const bool drawnOnly = which == Meshes::Drawn;
    std::optional<pw::ViewportRect> all;
    std::vector<const pw::SceneObject*> todo{&root};
    while (!todo.empty()) {
        const pw::SceneObject* o = todo.back();
        todo.pop_back();
        // Skipping here drops the whole subtree, since nothing under an inactive object is active
        // in the hierarchy.
        if (drawnOnly && !o->activeInHierarchy()) continue;
        for (const auto& r : o->GetComponents<pw::MeshRenderer>()) {
            const auto rect = pw::ViewportRectOf(lens(), *r);
            if ((drawnOnly && !r->isActiveAndEnabled()) || !rect) continue;
            if (!all) {
                // Copied, not merged into a zero rectangle, which would stretch a 0.4 to 0.6 span
                // to 0 to 0.6.
                all = rect;
            } else {
                all->left = std::min(all->left, rect->left);
                all->top = std::min(all->top, rect->top);
                all->right = std::max(all->right, rect->right);
                all->bottom = std::max(all->bottom, rect->bottom);
            }
        }
        for (const pw::SceneObject* c : o->childObjects())
            todo.push_back(c);
    }
    return all;
}

}  // namespace arcadetest
