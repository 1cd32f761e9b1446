// The first-person camera follows a flying stone from behind; wherever the
// stone is, the camera never stands inside a prop's collider.

#include <cmath>
#include <string>

#include "match/game_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "slingshot/adaptive_camera.hpp"

namespace arcadetest {
namespace {

// Whether `point` lies inside the collider's shape, worked out in the
// collider's own frame (where its geometry is given, before scaling).
bool Inside(const pw::Collider& c, pw::Vector3 point) {
    const pw::ColliderGeometry g = c.geometry();
    const pw::Vector3 p = c.transform().InverseTransformPoint(point) - g.center;
    const float along = g.axis == pw::Axis::X ? p.x : g.axis == pw::Axis::Y ? p.y : p.z;
    const float across = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z - along * along);
    switch (g.kind) {
        case pw::ColliderGeometry::Kind::Box:
            return std::abs(p.x) < g.size.x / 2 && std::abs(p.y) < g.size.y / 2 &&
                   std::abs(p.z) < g.size.z / 2;
        case pw::ColliderGeometry::Kind::Sphere:
            return p.magnitude() < g.radius;
        case pw::ColliderGeometry::Kind::Cylinder:
            return std::abs(along) < g.height / 2 && across < g.radius;
        case pw::ColliderGeometry::Kind::Capsule: {
            const float half = std::max(0.0f, g.height / 2 - g.radius);
            const float beyond = std::max(0.0f, std::abs(along) - half);
            return beyond * beyond + across * across < g.radius * g.radius;
        }
    }
    return false;
}

// The solid colliders in play that contain `point`, by name.
std::string SolidsAround(pw::World& world, pw::Vector3 point) {
    std::string names;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->GetComponents<pw::Collider>()) {
            if (c->isActiveAndEnabled() && !c->isTrigger() && Inside(*c, point))
                names += (names.empty() ? "" : ", ") + o->name();
        }
    }
    return names;
}

TEST_F(ArcadeTest, TheChaseCameraNeverEndsInsideAProp) {
    // Every level with scenery: for each of its solid props, the stone is put
    // where the camera's follow point falls in the middle of that prop.
    for (int level = 2; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level, 50);
        ASSERT_TRUE(match().fpvMode);
        Pointer(pw::InputEvent::Type::Down, {0.5f, 0.5f});
        Pointer(pw::InputEvent::Type::Move, {0.5f, 0.3f});
        Frames(30);
        Pointer(pw::InputEvent::Type::Up, {0.5f, 0.3f});
        ASSERT_TRUE(shooter().isArrowShooted);
        pw::SceneObject& stone = *shooter().currentArrow;
        // Held still by hand, so each placement is where the camera is judged.
        stone.GetComponent<pw::Rigidbody>()->SetKinematic(true);
        const pw::SceneObject* scenery = arcade().levelScenery().get();
        ASSERT_NE(scenery, nullptr);
        int tried = 0;
        for (const auto& o : world->objects()) {
            if (!o->activeInHierarchy() || !o->IsDescendantOf(*scenery)) continue;
            for (const auto& c : o->GetComponents<pw::Collider>()) {
                if (c->isTrigger() || !shooter().isArrowShooted) continue;
                const pw::Vector3 at = c->bounds().center - AdaptiveCamera::kFollowOffset;
                if (!SolidsAround(*world, at).empty()) continue;  // the stone itself in a prop
                stone.transform().SetPosition(at);
                Frame();
                if (!shooter().isArrowShooted) break;
                ++tried;
                const pw::Vector3 eye = pw::Camera::main(*world)->transform().position();
                EXPECT_EQ(SolidsAround(*world, eye), "") << "placed for " << o->name();
            }
        }
        EXPECT_GT(tried, 0);
    }
}

}  // namespace
}  // namespace arcadetest
