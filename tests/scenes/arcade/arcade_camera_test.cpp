// The first-person camera follows a launched stone from behind it, through
// the fork: the sling's model is never drawn around the camera.

#include "match/game_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/kit/camera_clearance.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

// The nearest distance from the camera to a drawn part of the sling's model.
float NearestDrawnPart(pw::World& world, const pw::SceneObject& model) {
    const pw::Vector3 eye = pw::Camera::main(world)->transform().position();
    float nearest = 1e9f;
    std::vector<const pw::SceneObject*> todo{&model};
    while (!todo.empty()) {
        const pw::SceneObject* o = todo.back();
        todo.pop_back();
        for (const auto& r : o->GetComponents<pw::MeshRenderer>()) {
            if (r->isActiveAndEnabled())
                nearest = std::min(nearest, (r->transform().position() - eye).magnitude());
        }
        for (const pw::SceneObject* c : o->childObjects())
            todo.push_back(c);
    }
    return nearest;
}

TEST_F(ArcadeTest, TheFirstPersonCameraNeverMeetsTheDrawnSling) {
    StartLevel(1);
    ASSERT_TRUE(match().fpvMode);
    const pw::SceneObject& model = *shooter().SlingShotObject;
    Pointer(pw::InputEvent::Type::Down, {0.5f, 0.5f});
    Pointer(pw::InputEvent::Type::Move, {0.5f, 0.4f});
    Frames(40);
    Pointer(pw::InputEvent::Type::Up, {0.5f, 0.4f});
    ASSERT_TRUE(shooter().isArrowShooted);
    bool hiddenOnce = false;
    for (int i = 0; i < 60; ++i) {
        EXPECT_GT(NearestDrawnPart(*world, model), 1.5f) << "frame " << i << " after the release";
        hiddenOnce |= shooter().Bow->GetComponent<scenes::CameraClearance>()->hidden();
        Frame();
    }
    EXPECT_TRUE(hiddenOnce);
    // Back in the seat for the next stone, the sling shows again.
    ASSERT_TRUE(RunUntil([&] { return !shooter().isArrowShooted; }, 600));
    Frames(80);
    EXPECT_FALSE(shooter().Bow->GetComponent<scenes::CameraClearance>()->hidden());
}

}  // namespace
}  // namespace arcadetest
