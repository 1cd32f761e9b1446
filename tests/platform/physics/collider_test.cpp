// Colliders: world-space bounds, static colliders moved or rescaled through
// their Transform, compounds under one body, and ray casts.

#include <gtest/gtest.h>

#include "physics_scenery.hpp"

using pw::Axis;
using pw::Quaternion;
using pw::Vector3;
using pwtest::PhysicsTest;

namespace {

// Checks each axis on its own, so a failure names the component that is off. The default tolerance
// suits poses that are set directly; checks made after simulated frames pass a looser one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Bounds -----------------------------------------------------------------------------

struct BoundsCase {
    // Also becomes the last part of the generated test name, so it has to be unique within the
    // suite and use only letters, digits and underscores.
    const char* name;
    // Adds the collider under test to the object it is given. It runs after the object's transform
    // has been set, so the shape is created already scaled and turned.
    std::function<pw::Ref<pw::Collider>(pw::SceneObject&)> make;
    // The parent gets a position and a scale but no rotation.
    Vector3 parentPosition;
    Vector3 parentScale;
    Vector3 position;  // local, under the parent
    Quaternion rotation;
    Vector3 scale;
    // World space, with the parent's transform included. The size is that of the axis-aligned box
    // around the shape, not the shape's own size.
    Vector3 expectedCenter;
    Vector3 expectedSize;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoundsCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.name;
}

// Centre and size are in the object's local space, before its scale. Returning the base Ref lets
// the box cases share the signature of `make`.
pw::Ref<pw::Collider> Box(pw::SceneObject& o, Vector3 center, Vector3 size) {
    auto box = o.AddComponent<pw::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    return box;
}

// GoogleTest builds a new fixture for each parameter, so no case sees the objects of another.
class ColliderBounds : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

// No frame is run here, so the bounds have to be right as soon as the collider is added, without
// waiting for a physics step.
TEST_P(ColliderBounds, AreTheWorldBoxAroundTheScaledPlacedShape) {
    const BoundsCase c = GetParam();
    auto parent = scene.Object("parent", c.parentPosition);
    parent->transform().SetLocalScale(c.parentScale);
    // Created at the defaults and then placed through the local setters, so the parent's scale and
    // position act on the values of the case.
    auto o = scene.Object("o", {}, Quaternion::identity(), parent);
    o->transform().SetLocalPosition(c.position);
    o->transform().SetLocalRotation(c.rotation);
    o->transform().SetLocalScale(c.scale);
    auto collider = c.make(*o);

    const pw::Bounds b = collider->bounds();
    ExpectNear(b.center, c.expectedCenter);
    ExpectNear(b.size, c.expectedSize);
    // The corners have to agree with centre and size: for box_scaled_offset, 12 - 4 / 2 gives a
    // minimum x of 10.
    ExpectNear(b.min(), c.expectedCenter - c.expectedSize * 0.5f);
    ExpectNear(b.max(), c.expectedCenter + c.expectedSize * 0.5f);
    // The same while the collider is out of the simulation.
    collider->SetEnabled(false);
    ExpectNear(collider->bounds().center, c.expectedCenter);
    ExpectNear(collider->bounds().size, c.expectedSize);
}

const Vector3 kOne{1, 1, 1};
const Quaternion kNone = Quaternion::identity();

// Each expected box is worked out by hand from the shape, then the object's scale, rotation and
// position, then the parent. The function at the end turns the name field into the test name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderBounds,
    ::testing::Values(BoundsCase{"box_scaled_offset",
                                 [](pw::SceneObject& o) {
                                     // Scale acts on the centre offset as well as the size: x is
                                     // 10 + 1 * 2 = 12, and the size is 2 * 2, 4 * 1 and 6 * 0.5.
                                     return Box(o, {1, 0, 0}, {2, 4, 6});
                                 },
                                 {},
                                 kOne,
                                 {10, 0, 0},
                                 kNone,
                                 {2, 1, 0.5f},
                                 {12, 0, 0},
                                 {4, 4, 3}},
                      BoundsCase{"box_turned_about_y",
                                 [](pw::SceneObject& o) {
                                     // The quarter turn swaps the x and z extents, 2 and 6, and
                                     // carries the offset from +x to -z. A turn in the opposite
                                     // sense would put the centre at z +1.
                                     return Box(o, {1, 0, 0}, {2, 4, 6});
                                 },
                                 {},
                                 kOne,
                                 {},
                                 Quaternion::Euler(0, 90, 0),
                                 kOne,
                                 {0, 0, -1},
                                 {6, 4, 2}},
                      BoundsCase{"box_under_scaled_parent",
                                 [](pw::SceneObject& o) {
                                     // The parent's scale doubles the local position, the centre
                                     // offset and the size. The object lands at (2, 5, 0), and the
                                     // offset of 1 adds 2 to give y 7.
                                     return Box(o, {0, 1, 0}, {1, 1, 1});
                                 },
                                 {0, 5, 0},
                                 {2, 2, 2},
                                 {1, 0, 0},
                                 kNone,
                                 kOne,
                                 {2, 7, 0},
                                 {2, 2, 2}},
                      BoundsCase{"box_turned_45_about_z",
                                 [](pw::SceneObject& o) {
                                     // A square of side 2 turned by 45 degrees spans its diagonal,
                                     // 2 * sqrt(2) = 2.828427, in x and y. The z extent is
                                     // untouched.
                                     return Box(o, {}, {2, 2, 2});
                                 },
                                 {},
                                 kOne,
                                 {},
                                 Quaternion::Euler(0, 0, 45),
                                 kOne,
                                 {},
                                 {2.828427f, 2.828427f, 2}},
                      BoundsCase{"box_mirrored",
                                 [](pw::SceneObject& o) {
                                     // A negative scale mirrors the offset to x -1, but the size
                                     // has to stay positive.
                                     return Box(o, {1, 0, 0}, {2, 2, 2});
                                 },
                                 {},
                                 kOne,
                                 {},
                                 kNone,
                                 {-1, 1, 1},
                                 {-1, 0, 0},
                                 {2, 2, 2}},
                      BoundsCase{"sphere_takes_largest_scale",
                                 [](pw::SceneObject& o) {
                                     auto s = o.AddComponent<pw::SphereCollider>();
                                     // A sphere stays round under uneven scale by taking the
                                     // largest factor: radius 0.5 * 3 = 1.5, so 3 across on every
                                     // axis. The centre offset still scales per axis, so y is 1 *
                                     // 3.
                                     s->SetRadius(0.5f);
                                     s->SetCenter({0, 1, 0});
                                     return pw::Ref<pw::Collider>(s);
                                 },
                                 {},
                                 kOne,
                                 {},
                                 kNone,
                                 {1, 3, 2},
                                 {0, 3, 0},
                                 {3, 3, 3}},
                      BoundsCase{"capsule_along_x_turned_upright",
                                 [](pw::SceneObject& o) {
                                     auto c = o.AddComponent<pw::CapsuleCollider>();
                                     c->SetRadius(0.5f);
                                     // Height counts the round caps, so the capsule is 3 from tip
                                     // to tip with a straight part of 2. The turn about z then
                                     // swaps x and y, giving 1 by 3 by 1.
                                     c->SetHeight(3);
                                     c->SetDirection(Axis::X);
                                     return pw::Ref<pw::Collider>(c);
                                 },
                                 {},
                                 kOne,
                                 {},
                                 Quaternion::Euler(0, 0, 90),
                                 kOne,
                                 {},
                                 {1, 3, 1}},
                      BoundsCase{"thin_disc_facing_z",
                                 [](pw::SceneObject& o) {
                                     auto c = o.AddComponent<pw::CylinderCollider>();
                                     c->SetRadius(1);
                                     // No direction is set, and the cylinder's axis starts along
                                     // y. Turning 90 degrees about x points it along z, so the
                                     // thin extent of 0.02 ends up in z.
                                     c->SetHeight(0.02f);
                                     return pw::Ref<pw::Collider>(c);
                                 },
                                 {},
                                 kOne,
                                 {0, 0, 4},
                                 Quaternion::Euler(90, 0, 0),
                                 kOne,
                                 {0, 0, 4},
                                 {2, 2, 0.02f}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Static colliders ----------------------------------------------------------------

TEST_F(PhysicsTest, StaticColliderFollowsItsTransformAndScale) {
    // The shelf starts 3 m to the side of the stone, so the stone can only land on it if the move
    // reaches the simulation.
    auto shelf = scene.Object("shelf", {0, 1, 0});
    scene.Box(*shelf, {1, 0.2f, 1});
    auto stone = scene.Stone("stone", {3, 3, 0});
    // Puts the shelf into the simulation at its old pose first. Without this frame the test would
    // only show that a new collider starts in the right place.
    scene.Frames(1);

    shelf->transform().SetPosition({3, 1, 0});    // under the stone now
    shelf->transform().SetLocalScale({1, 5, 1});  // and 1 m thick
    scene.Frames(120);
    // The scaled shelf is 0.2 * 5 = 1 m thick, so its top is at 1 + 0.5 = 1.5. The stone's centre
    // rests 0.1 above that.
    EXPECT_NEAR(stone->position().y, 1.5f + 0.1f, 0.01f);
    // A collider with no body on its object or above it reports none, even after being moved.
    EXPECT_EQ(shelf->GetComponent<pw::BoxCollider>()->attachedRigidbody(), nullptr);
}

// One run in stages: each change starts from the state the previous stage left, so the order of
// the blocks matters.
TEST_F(PhysicsTest, ChangingSizeOrTriggerAtRunTimeTakesEffectAtTheNextStep) {
    auto shelf = scene.Object("shelf", {0, 1, 0});
    auto box = scene.Box(*shelf, {1, 0.2f, 1});
    auto stone = scene.Stone("stone", {0, 2, 0});
    scene.Frames(100);
    // Shelf top 1 + 0.1, plus 0.1 for the stone. An assertion, because the later stages mean
    // nothing if the stone never came to rest here.
    ASSERT_NEAR(stone->position().y, 1.2f, 0.01f);

    // The top rises to 1.5 while the stone sits at 1.2, so the stone starts inside the grown box
    // and has to be pushed out to 1.6.
    box->SetSize({1, 1, 1});
    scene.Frames(50);
    EXPECT_NEAR(stone->position().y, 1.6f, 0.02f);

    box->SetCenter({0, 0.5f, 0});  // the shelf's top rises by half a metre
    // The raised box spans y 1 to 2 and would enclose the stone at 1.6. Lifting it clear lets it
    // land on the new top, at 2 + 0.1.
    stone->SetPosition({0, 2.5f, 0});
    scene.Frames(50);
    EXPECT_NEAR(stone->position().y, 2.1f, 0.02f);

    box->SetTrigger(true);  // lets it fall through
    scene.Frames(40);
    // Below 1.0 the stone's centre has passed the bottom face of the box, so it really fell
    // through and did not just sink in.
    EXPECT_LT(stone->position().y, 1.0f);
}

TEST_F(PhysicsTest, DisabledColliderLeavesTheSimulationAndComesBack) {
    auto shelf = scene.Object("shelf", {0, 1, 0});
    auto box = scene.Box(*shelf, {1, 0.2f, 1});
    auto stone = scene.Stone("stone", {0, 2, 0});
    scene.Frames(100);
    ASSERT_NEAR(stone->position().y, 1.2f, 0.01f);

    box->SetEnabled(false);
    scene.Frames(10);
    // The stone has to drop more than 0.2 m, from 1.2 to under 1.0, within these ten frames, so
    // cutting the frame count could fail the check.
    EXPECT_LT(stone->position().y, 1.0f);
    // The stone goes back above the shelf before the box is enabled, so the box does not return
    // around it.
    stone->SetPosition({0, 2, 0});
    // Clears the speed gained in the fall, so the second drop starts from rest like the first.
    stone->SetVelocity({});
    box->SetEnabled(true);
    scene.Frames(100);
    EXPECT_NEAR(stone->position().y, 1.2f, 0.01f);
}

// ---- Compounds -------------------------------------------------------------------------

TEST_F(PhysicsTest, StaticColliderPutUnderABodyJoinsIt) {
    auto cart = scene.Object("cart", {0, 5, 0});
    scene.Box(*cart, {0.5f, 0.5f, 0.5f});
    auto body = scene.Body(*cart);
    // Keeps the cart floating, so the velocity set below is the only cause of motion.
    body->SetUseGravity(false);
    auto flag = scene.Object("flag", {3, 0, 0});
    auto pole = scene.Box(*flag, {0.1f, 1, 0.1f});
    // Lets the pole enter the simulation as a static collider, so that the reparenting has to move
    // an existing shape over to the body.
    scene.Frames(1);
    ASSERT_EQ(pole->attachedRigidbody(), nullptr);

    flag->SetParent(cart);  // keeps its world pose
    body->SetVelocity({0, 0, 2});
    // A frame is 0.02 s, so 25 frames at 2 m/s carry the body 1 m along z.
    scene.Frames(25);
    EXPECT_EQ(pole->attachedRigidbody(), body);
    ExpectNear(flag->transform().position(), {3, 0, 1}, 1e-3f);
    // The transform check alone would pass if only the scene hierarchy had moved. The ray shows
    // that the collision shape moved too, and that it now reports the cart's body.
    const auto hit = scene.physics().Raycast({3, 0, 5}, {0, 0, -1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "flag");
    EXPECT_EQ(hit->rigidbody, body);
}

TEST_F(PhysicsTest, CollidersOnChildObjectsMoveAsOneBody) {
    scene.Ground();
    // A dumbbell: a body with no collider of its own and two balls below it.
    auto bell = scene.Object("bell", {0, 2, 0});
    // The body exists before its colliders do, so each ball added below has to join a body that is
    // already there.
    auto body = scene.Body(*bell, 2.0f);
    for (float x : {-1.0f, 1.0f}) {
        // Positions are in world space even with a parent: the balls sit level with the bell, 1 m
        // to either side.
        auto end = scene.Object(x < 0 ? "left" : "right", {x, 2, 0}, Quaternion::identity(), bell);
        scene.Sphere(*end, 0.25f);
    }
    scene.Frames(150);
    // The bell lies on the line between the ball centres, so it settles one ball radius above the
    // ground and stays level.
    EXPECT_NEAR(bell->transform().position().y, 0.25f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(bell->transform().rotation(), Quaternion::identity()), 0.0f,
                1.0f);

    // A ray finds the child collider, its object and the body.
    auto hit = scene.physics().Raycast({1, 5, 0}, Vector3::down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "right");
    EXPECT_EQ(hit->rigidbody, body);
    EXPECT_EQ(hit->collider->attachedRigidbody(), body);
    // The top of a ball resting on the ground is one diameter up, 2 * 0.25.
    EXPECT_NEAR(hit->point.y, 0.5f, 0.01f);
}

// ---- Ray casts ---------------------------------------------------------------------------

struct RayCase {
    const char* name;
    Vector3 origin;
    // Need not be of unit length.
    Vector3 direction;
    // Measured in world units, however long the direction is.
    float maxDistance;
    // Bit n admits layer n, so 1u << 4 lets through only the ball.
    std::uint32_t layerMask;
    bool hitTriggers;
    const char* expected;  // nullptr: no hit
    // Not looked at when no hit is expected.
    float expectedDistance;
};

void PrintTo(const RayCase& c, std::ostream* out) {
    *out << c.name;
}

class Raycasts : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Along +z: a trigger at z 2 (layer 8), a box at z 5 (layer 0), a ball at z 9 (layer 4).
TEST_P(Raycasts, FindTheNearestColliderTheyAreAllowedToSee) {
    const RayCase c = GetParam();
    auto trigger = scene.Object("trigger", {0, 0, 2});
    trigger->SetLayer(8);
    scene.Box(*trigger, {1, 1, 0.2f}, true);
    auto box = scene.Object("box", {0, 0, 5});
    scene.Box(*box, {1, 1, 1});
    auto ball = scene.Object("ball", {0, 0, 9});
    ball->SetLayer(4);
    scene.Sphere(*ball, 0.5f);

    // Expected distances run to the near surface, not the centre: 2 - 0.1 = 1.9 for the trigger, 5
    // - 0.5 = 4.5 for the box and 9 - 0.5 = 8.5 for the ball.
    const auto hit =
        scene.physics().Raycast(c.origin, c.direction, c.maxDistance, c.layerMask, c.hitTriggers);
    if (c.expected == nullptr) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
    // The direction has to be normalised here, since one case passes a vector of length 7.
    ExpectNear(hit->point, c.origin + c.direction.normalized() * c.expectedDistance, 1e-3f);
    // Holds because each ray meets its surface head-on. A new case with a slanting hit would need
    // its own expected normal.
    EXPECT_NEAR(Vector3::Dot(hit->normal, c.direction.normalized()), -1.0f, 1e-3f);
}

// The ball is also hit from behind: from z 12 its far side is at 9.5, which gives 2.5. The short
// ray stops at 1.5, before the trigger's face at 1.9.
INSTANTIATE_TEST_SUITE_P(
    Rays, Raycasts,
    ::testing::Values(
        RayCase{"nearest_is_the_trigger",
                {},
                {0, 0, 1},
                100,
                pw::PhysicsWorld::kAllLayers,
                true,
                "trigger",
                1.9f},
        RayCase{"triggers_skipped",
                {},
                {0, 0, 1},
                100,
                pw::PhysicsWorld::kAllLayers,
                false,
                "box",
                4.5f},
        RayCase{"layer_masked_out", {}, {0, 0, 1}, 100, 1u << 4, true, "ball", 8.5f},
        RayCase{"too_short", {}, {0, 0, 1}, 1.5f, pw::PhysicsWorld::kAllLayers, true, nullptr, 0},
        RayCase{"unnormalised_direction",
                {0, 0, 12},
                {0, 0, -7},
                100,
                pw::PhysicsWorld::kAllLayers,
                true,
                "ball",
                2.5f},
        RayCase{"missing_everything",
                {},
                {0, 1, 0},
                100,
                pw::PhysicsWorld::kAllLayers,
                true,
                nullptr,
                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastSeesTransformsMovedSinceTheLastStep) {
    auto box = scene.Object("box", {0, 0, 5});
    scene.Box(*box, {1, 1, 1});
    scene.Frames(1);
    // No frame follows, so the ray cast itself has to pick up the new pose. A stale one would give
    // 5 - 0.5 = 4.5 instead of 3 - 0.5 = 2.5.
    box->transform().SetPosition({0, 0, 3});
    const auto hit = scene.physics().Raycast({}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

}  // namespace
