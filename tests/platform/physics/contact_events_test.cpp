// Contact begins: that none is missed by a stone at full launch power, that
// each reaches both objects once, in creation order, and that handlers may
// destroy or deactivate what they touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_scenery.hpp"

using pw::Quaternion;
using pw::Vector3;
using pwtest::ContactJournal;
using pwtest::PhysicsTest;

namespace {

constexpr float kLaunchImpulse = 45.0f;  // the sling's greatest impulse, N·s
constexpr float kStoneRadius = 0.1f;
// With 1 kg the impulse in N·s is also the launch speed in m/s: 45 / 1 = 45.
constexpr float kStoneMass = 1.0f;
constexpr float kDiscRadius = 0.4f;

// Matches on the other object's name alone, whoever received the event and whether it was a
// trigger or a collision, so pass a journal already narrowed to one receiver.
int Count(const ContactJournal& events, const std::string& other) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const auto& e) { return e.other == other; }));
}

// ---- A stone at full power through a row of thin trigger discs ---------------------

struct DiscRow {
    const char* name;
    float elevation;  // launch angle above the horizon, degrees
    float yaw;        // launch direction about y, degrees
    float thickness;  // of each disc, metres
    float tilt;       // each odd disc turned this far from facing the path, degrees
    // True makes both sides of each crossing triggers; the same single begin per disc is expected.
    bool stoneIsTrigger;
};

// GoogleTest finds this overload through the namespace of its argument and prints the case's name
// in failure messages instead of its raw bytes.
void PrintTo(const DiscRow& c, std::ostream* out) {
    *out << c.name;
}

class FullPowerStone : public PhysicsTest, public ::testing::WithParamInterface<DiscRow> {};

TEST_P(FullPowerStone, RaisesOneTriggerBeginForEveryDiscItCrosses) {
    const DiscRow row = GetParam();
    // The elevation is negated because a positive turn about x tips forward downwards in this
    // left-handed system. A row with elevation 20 therefore climbs, and one with -15 starts
    // downwards.
    const Vector3 direction = Quaternion::Euler(-row.elevation, row.yaw, 0) * Vector3::forward();

    // The path the stone's steps take (semi-implicit Euler, as the simulation
    // integrates), to put discs at chosen places between two steps.
    const float dt = pw::Time::kFixedDeltaTime;
    // path[k] is the position after k steps, so path[k] to path[k + 1] is one straight move.
    // Sixteen steps give 17 points; the places below reach no further than path[11].
    std::vector<Vector3> path{Vector3{}};
    Vector3 v = direction * (kLaunchImpulse / kStoneMass);
    for (int k = 0; k < 16; ++k) {
        // Gravity changes the velocity first, and the position then moves with the new velocity.
        // The other order would put path[n] higher by n · 9.81 · dt², and the discs would drift
        // away from the simulated flight.
        v += Vector3{0, -9.81f, 0} * dt;
        path.push_back(path.back() + v * dt);
    }

    // Made at the origin, where the path begins, and before any disc.
    auto stone = scene.Object("stone", {});
    scene.Sphere(*stone, kStoneRadius, row.stoneIsTrigger);
    auto body = scene.Body(*stone, kStoneMass);
    // Discrete detection looks at where steps end, so a thin disc in the middle of a step could be
    // skipped. Continuous detection has to find it along the way.
    body->SetCollisionDetection(pw::CollisionDetection::Continuous);
    scene.Record(*stone);

    // Step k of the flight and how far along it each disc sits; two share a
    // step, some sit right at its ends.
    const std::vector<std::pair<int, float>> places{{1, 0.5f},  {2, 0.1f},  {2, 0.9f}, {4, 0.33f},
                                                    {5, 0.02f}, {7, 0.98f}, {8, 0.6f}, {10, 0.45f}};
    struct Disc {
        std::string name;
        Vector3 center;
        Vector3 normal;
    };
    std::vector<Disc> discs;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Disc 0, for example, has k = 1 and along = 0.5, which puts it halfway between path[1]
        // and path[2].
        const auto [k, along] = places[i];
        const Vector3 from = path[k], to = path[k + 1];
        const Vector3 heading = (to - from).normalized();
        // Turns the disc's local z to the direction of flight. The cylinder's axis is set to z
        // below, so its flat faces meet the stone squarely.
        Quaternion facing = Quaternion::LookRotation(heading);
        // Multiplied on the right, the tilt is about the disc's own x axis, after it has been
        // faced to the path. Discs 1, 3, 5 and 7 get it; with a tilt of 0 they stay square like
        // the rest.
        if (i % 2 == 1) facing = facing * Quaternion::Euler(row.tilt, 0, 0);
        const std::string name = "disc" + std::to_string(i);
        auto disc = scene.Object(name, Vector3::Lerp(from, to, along), facing);
        auto cylinder = disc->AddComponent<pw::CylinderCollider>();
        cylinder->SetDirection(pw::Axis::Z);
        cylinder->SetRadius(kDiscRadius);
        cylinder->SetHeight(row.thickness);
        cylinder->SetTrigger(true);
        scene.Record(*disc);
        // The normal includes the tilt, so the distance checked later is measured from the disc's
        // real plane.
        discs.push_back({name, disc->transform().position(), facing * Vector3::forward()});
    }

    // Given before the first frame, so the simulated flight starts with the same velocity as the
    // computed path and its first step is path[0] to path[1].
    body->AddForce(direction * kLaunchImpulse, pw::ForceMode::Impulse);
    // The last disc lies between path[10] and path[11], so it is crossed in the 11th step. The
    // other three steps leave room for a late or repeated begin to show up.
    scene.Frames(14);

    const ContactJournal heard = scene.Received("stone");
    // This must stop the test on a mismatch, since the loop indexes heard by disc. An equal count
    // also rules out a disc reported twice.
    ASSERT_EQ(heard.size(), discs.size()) << row.name;
    for (std::size_t i = 0; i < discs.size(); ++i) {
        SCOPED_TRACE(discs[i].name);
        // Crossed in path order; discs crossed in the same step in creation order.
        EXPECT_EQ(heard[i].other, discs[i].name);
        EXPECT_TRUE(heard[i].trigger);
        const ContactJournal discHeard = scene.Received(discs[i].name);
        ASSERT_EQ(discHeard.size(), 1u);
        EXPECT_EQ(discHeard[0].other, "stone");
        // Both sides must hear of the crossing in the same frame, not one of them a frame later.
        EXPECT_EQ(discHeard[0].frame, heard[i].frame);
        // Where the stone was when it touched: at the disc, not where the step left it.
        const float fromPlane = std::abs(
            Vector3::Dot(heard[i].info.receiverPosition - discs[i].center, discs[i].normal));
        // At first touch the stone's centre is at most its radius plus half the disc's thickness
        // from the plane. For the level row that is 0.1 + 0.01, with 0.01 of slack, so 0.12 m.
        EXPECT_LE(fromPlane, kStoneRadius + row.thickness * 0.5f + 0.01f);
        EXPECT_LE(Vector3::Distance(heard[i].info.point, discs[i].center),
                  kDiscRadius + row.thickness);
    }
}

// The generator at the end turns each row's name into part of the test's name, so names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, FullPowerStone,
                         ::testing::Values(DiscRow{"level", 0, 0, 0.02f, 0, false},
                                           DiscRow{"rising", 20, 0, 0.01f, 0, false},
                                           DiscRow{"steep_sideways", 45, 30, 0.05f, 0, false},
                                           DiscRow{"tilted_discs", 10, -20, 0.02f, 50, false},
                                           DiscRow{"falling", -15, 0, 0.01f, 25, false},
                                           DiscRow{"trigger_stone", 15, 10, 0.01f, 30, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Collision begins ----------------------------------------------------------------

TEST_F(PhysicsTest, LandingRaisesOneCollisionBeginOnEachSideWithTheImpactSpeed) {
    auto ground = scene.Ground();
    scene.Record(*ground);
    // The free fall of the stone's lowest point. Its centre starts one radius higher, at 1.35, and
    // so comes to rest at 0.1.
    const float height = 1.25f;
    auto stone = scene.Stone("stone", {0, height + 0.1f, 0});
    scene.Record(stone->gameObject());

    scene.Frames(200);  // lands, then rests for a few seconds

    const ContactJournal stoneHeard = scene.Received("stone");
    const ContactJournal groundHeard = scene.Received("ground");
    // The count is taken long after landing, so a resting contact that was dropped and found again
    // would show up here as a second begin.
    ASSERT_EQ(stoneHeard.size(), 1u);
    ASSERT_EQ(groundHeard.size(), 1u);
    EXPECT_FALSE(stoneHeard[0].trigger);
    EXPECT_EQ(stoneHeard[0].other, "ground");
    EXPECT_EQ(groundHeard[0].other, "stone");
    EXPECT_EQ(stoneHeard[0].relativeSpeed, groundHeard[0].relativeSpeed);
    // Falling 1.25 m gives sqrt(2 · 9.81 · 1.25), about 4.95 m/s. The tolerance covers a fall that
    // gains its speed in whole steps.
    EXPECT_NEAR(stoneHeard[0].relativeSpeed, std::sqrt(2 * 9.81f * height), 0.4f);
    EXPECT_NEAR(stone->position().y, 0.1f, 0.01f);
}

TEST_F(PhysicsTest, FastSolidStoneDoesNotPassThroughAThinWall) {
    auto wall = scene.Object("wall", {0, 0, 6});
    // Only 0.02 m thick, so its near face is at z = 5.99, and wide enough that a straight flight
    // cannot miss it.
    scene.Box(*wall, {4, 4, 0.02f});
    scene.Record(*wall);
    auto stone = scene.Stone("stone", {});
    // Without gravity the stone flies level and keeps its launch speed up to the wall, which is
    // what the speed check at the end relies on.
    stone->SetUseGravity(false);
    stone->SetCollisionDetection(pw::CollisionDetection::Continuous);
    stone->AddForce({0, 0, kLaunchImpulse}, pw::ForceMode::Impulse);
    scene.Frames(20);

    EXPECT_LT(stone->position().z, 6.0f);
    const ContactJournal heard = scene.Received("wall");
    ASSERT_EQ(heard.size(), 1u);
    // The speed reported is the one before the impact, 45 m/s, not what is left after the wall has
    // stopped the stone.
    EXPECT_NEAR(heard[0].relativeSpeed, kLaunchImpulse, 0.5f);
}

// ---- Who hears a contact ------------------------------------------------------------

struct ChildColliderCase {
    const char* name;
    bool childIsTrigger;
};

void PrintTo(const ChildColliderCase& c, std::ostream* out) {
    *out << c.name;
}

class ChildCollider : public PhysicsTest,
                      public ::testing::WithParamInterface<ChildColliderCase> {};

TEST_P(ChildCollider, ContactReachesTheChildAndTheBodysObject) {
    auto ground = scene.Ground();
    scene.Record(*ground);
    auto cart = scene.Object("cart", {0, 1, 0});
    // The body sits on the parent, which has no collider; the only collider is on the child. This
    // is what makes the two objects share one contact.
    scene.Body(*cart);
    scene.Record(*cart);
    auto wheel = scene.Object("wheel", {0, 0.8f, 0}, Quaternion::identity(), cart);
    scene.Sphere(*wheel, 0.2f, GetParam().childIsTrigger);
    scene.Record(*wheel);

    scene.Frames(60);

    for (const char* receiver : {"cart", "wheel"}) {
        SCOPED_TRACE(receiver);
        const ContactJournal heard = scene.Received(receiver);
        // Each of the two hears the contact once. An event passed up from the wheel as well as
        // sent to the cart would count twice.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].other, "ground");
        EXPECT_EQ(heard[0].trigger, GetParam().childIsTrigger);
    }
    const ContactJournal groundHeard = scene.Received("ground");
    ASSERT_EQ(groundHeard.size(), 1u);
    // The ground is told of the object that holds the collider, not of the one that holds the
    // body, and only once although two objects on the other side were notified.
    EXPECT_EQ(groundHeard[0].other, "wheel");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChildCollider,
                         ::testing::Values(ChildColliderCase{"solid", false},
                                           ChildColliderCase{"trigger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Order ---------------------------------------------------------------------------

TEST_F(PhysicsTest, BeginsOfOneStepArriveInCreationOrderNotPlaceOrder) {
    for (bool ballFirst : {true, false}) {
        SCOPED_TRACE(ballFirst ? "ball made first" : "ball made last");
        // A new world for each pass, so that creation order and the frame count start afresh and
        // nothing from the first pass is left over.
        pw::World local;
        pwtest::PhysicsScenery s{local};
        auto makeBall = [&] {
            auto ball = s.Object("ball", {});
            // Large enough to overlap every box from the start: the farthest reaches x = 4.25,
            // well inside the radius of 5. All five begins therefore fall in the first step.
            s.Sphere(*ball, 5.0f);
            s.Body(*ball)->SetUseGravity(false);
            s.Record(*ball);
        };
        if (ballFirst) makeBall();
        // Made in an order unrelated to where they are.
        const std::vector<float> xs{3, -1, 4, 0, 2};
        for (std::size_t i = 0; i < xs.size(); ++i) {
            auto t = s.Object("t" + std::to_string(i), {xs[i], 0, 0});
            s.Box(*t, {0.5f, 0.5f, 0.5f}, true);
            s.Record(*t);
        }
        if (!ballFirst) makeBall();

        s.Frames(1);

        ContactJournal expected;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const std::string t = "t" + std::to_string(i);
            // Frame and speed are 0 because this is the first frame and triggers carry no speed.
            // The contact info is left empty, as comparing events ignores it.
            pwtest::ContactEvent toBall{"ball", t, true, 0, 0, {}};
            pwtest::ContactEvent toTrigger{t, "ball", true, 0, 0, {}};
            // Within a pair the object made earlier hears first. With the ball made first the
            // journal starts with ball hearing t0, then t0 hearing ball. Ordered by place it would
            // start with t1, at x = -1.
            expected.push_back(ballFirst ? toBall : toTrigger);
            expected.push_back(ballFirst ? toTrigger : toBall);
        }
        EXPECT_EQ(*s.journal, expected);
    }
}

// ---- Layers -------------------------------------------------------------------------

struct LayerCase {
    const char* name;
    // Layer pairs to ignore, in the order they are passed to the physics world.
    std::vector<std::pair<int, int>> ignored;
    bool expectTrigger;
    bool expectGround;  // the stone lands on the ground (else falls through it)
};

void PrintTo(const LayerCase& c, std::ostream* out) {
    *out << c.name;
}

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

constexpr int kStoneLayer = 3;
constexpr int kRingLayer = 8;
constexpr int kGroundLayer = 0;

TEST_P(LayerMatrix, IgnoredLayerPairsRaiseNoEventsAndPassThrough) {
    const LayerCase c = GetParam();
    for (auto [a, b] : c.ignored)
        scene.physics().IgnoreLayerCollision(a, b);
    // Asks with the layers swapped: ignoring (3, 8) must also ignore (8, 3).
    for (auto [a, b] : c.ignored)
        EXPECT_TRUE(scene.physics().GetIgnoreLayerCollision(b, a));

    auto ground = scene.Ground();
    ground->SetLayer(kGroundLayer);
    // The ring spans y = 1.4 to 1.6, below the stone's start at 3 and above the ground, so the
    // falling stone passes it whether or not it lands.
    auto ring = scene.Object("ring", {0, 1.5f, 0});
    ring->SetLayer(kRingLayer);
    scene.Box(*ring, {1, 0.2f, 1}, true);
    auto stone = scene.Stone("stone", {0, 3, 0});
    stone->gameObject().SetLayer(kStoneLayer);
    scene.Record(stone->gameObject());

    scene.Frames(100);

    const ContactJournal heard = scene.Received("stone");
    EXPECT_EQ(Count(heard, "ring"), c.expectTrigger ? 1 : 0);
    EXPECT_EQ(Count(heard, "ground"), c.expectGround ? 1 : 0);
    if (c.expectGround) {
        EXPECT_NEAR(stone->position().y, 0.1f, 0.01f);
    } else {
        // The ground box reaches down to y = -1, so a centre below that has gone right through it
        // rather than sunk in a little.
        EXPECT_LT(stone->position().y, -1.0f);
    }
}

// The two ring cases differ only in the order of the pair. The last case ignores pairs that name
// the stone's and the ring's layers, but never together, so both contacts must still occur.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LayerMatrix,
    ::testing::Values(LayerCase{"none", {}, true, true},
                      LayerCase{"stone_ring", {{kStoneLayer, kRingLayer}}, false, true},
                      LayerCase{"ring_stone", {{kRingLayer, kStoneLayer}}, false, true},
                      LayerCase{"stone_ground", {{kStoneLayer, kGroundLayer}}, true, false},
                      LayerCase{
                          "unrelated", {{kStoneLayer, 5}, {kRingLayer, kRingLayer}}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, IgnoringLayersAtRunTimeSeparatesPairsAlreadyTouching) {
    auto ground = scene.Ground();
    auto stone = scene.Stone("stone", {0, 0.1f, 0});
    stone->gameObject().SetLayer(kStoneLayer);
    scene.Frames(10);
    // The stone has to be resting on the ground here, or the fall that follows would prove nothing
    // about pairs already touching.
    ASSERT_NEAR(stone->position().y, 0.1f, 0.01f);

    scene.physics().IgnoreLayerCollision(kStoneLayer, kGroundLayer);
    scene.Frames(30);
    EXPECT_LT(stone->position().y, -0.5f);

    // And back: a layer change of the object itself counts too.
    stone->SetPosition({0, 2, 0});
    // Clears the speed gained while falling, so the stone drops from rest at its new height.
    stone->SetVelocity({});
    // Layers 3 and 0 are still ignored, while 8 and 0 are not. Landing therefore depends on the
    // new layer being taken up by a body already in the simulation.
    stone->gameObject().SetLayer(kRingLayer);
    scene.Frames(100);
    EXPECT_NEAR(stone->position().y, 0.1f, 0.01f);
}

// ---- Handlers that remove what they touch --------------------------------------------

struct RemovalCase {
    const char* name;
    // Run by the first disc's handler: (world, the stone, the first disc).
    std::function<void(pw::World&, pw::SceneObject&, pw::SceneObject&)> action;
    int collisionObjectsRemoved;  // by the end of that frame
    // Pairs arrive as stone hears disc0, disc0 hears stone, stone hears disc1, disc1 hears stone.
    // The action runs in the second, so a deactivated stone has heard 1, while a destroyed one
    // still hears 2.
    std::size_t stoneHears;       // an inactive object hears nothing more
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class RemovalInHandler : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalInHandler, NeverCrashesAndTheBodiesLeaveTheSimulation) {
    const RemovalCase c = GetParam();
    auto stone = scene.Stone("stone", {});
    stone->SetUseGravity(false);
    stone->SetCollisionDetection(pw::CollisionDetection::Continuous);
    scene.Record(stone->gameObject());
    // Two thin discs crossed in the same step.
    std::vector<pw::Ref<pw::SceneObject>> discs;
    // The stone's front starts at z = 0.1 and the first disc's near face is at 0.49, so the
    // building frame raises no contact.
    for (float z : {0.5f, 0.7f}) {
        auto disc = scene.Object("disc" + std::to_string(discs.size()), {0, 0, z});
        scene.Box(*disc, {1, 1, 0.02f}, true);
        discs.push_back(disc);
    }
    // Only disc0 acts on the contact. The stone and disc1 just record, and their counts show
    // whether delivery went on after the action.
    auto first = scene.Record(*discs[0]);
    scene.Record(*discs[1]);
    first->onContact = [&](pw::SceneObject& other) {
        c.action(world, other, *discs[0]);
        first->onContact = nullptr;
    };

    scene.Frames(1);  // builds everything; nothing touches yet
    // Taken once everything is built, so the later difference counts only what the action removed.
    const std::size_t before = scene.physics().simulatedObjectCount();
    stone->AddForce({0, 0, kLaunchImpulse}, pw::ForceMode::Impulse);
    scene.Frames(1);

    // Every begin of that step was still delivered, to both sides.
    EXPECT_EQ(scene.Received("stone").size(), c.stoneHears);
    // The recorder writes the event down before it runs the handler, so disc0 has its entry even
    // when the handler destroys it.
    EXPECT_EQ(scene.Received("disc0").size(), 1u);
    EXPECT_EQ(scene.Received("disc1").size(), 1u);
    EXPECT_EQ(scene.physics().simulatedObjectCount(),
              before - static_cast<std::size_t>(c.collisionObjectsRemoved));
    scene.Frames(5);  // and the simulation goes on without them
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RemovalInHandler,
    ::testing::Values(
        RemovalCase{
            "destroy_the_stone",
            [](pw::World& w, pw::SceneObject& stone, pw::SceneObject&) { w.Destroy(stone); }, 1, 2},
        RemovalCase{"destroy_itself",
                    [](pw::World& w, pw::SceneObject&, pw::SceneObject& disc) { w.Destroy(disc); },
                    1, 2},
        RemovalCase{"destroy_both",
                    [](pw::World& w, pw::SceneObject& stone, pw::SceneObject& disc) {
                        w.Destroy(stone);
                        w.Destroy(disc);
                    },
                    2, 2},
        RemovalCase{
            "deactivate_the_stone",
            [](pw::World&, pw::SceneObject& stone, pw::SceneObject&) { stone.SetActive(false); }, 1,
            1},
        RemovalCase{"replace_the_stone",
                    [](pw::World& w, pw::SceneObject& stone, pw::SceneObject&) {
                        w.Destroy(stone);
                        // Made in the middle of delivery. If it were counted at once, it would
                        // hide the stone's removal and the total would not drop by 1.
                        auto fresh = w.CreateObject("fresh");
                        fresh->AddComponent<pw::SphereCollider>();
                        fresh->AddComponent<pw::Rigidbody>();
                    },
                    1, 2}),  // the fresh body joins at the next step
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABodyDestroyedWithItsWorldLeavesNothingBehind) {
    // Under the address sanitizer: the world removes components before the
    // physics service, and the service must not touch them afterwards.
    auto local = std::make_unique<pw::World>();
    // The scenery keeps a reference to the world, so it must not be used once the world is reset.
    pwtest::PhysicsScenery s{*local};
    s.Ground();
    auto a = s.Stone("a", {0, 1, 0});
    auto hinge = a->gameObject().AddComponent<pw::HingeJoint>();
    hinge->SetConnectedBody(s.Stone("b", {1, 1, 0}));
    s.Frames(5);
    // Makes sure a live joint links the two bodies when the world goes; otherwise the teardown
    // would not cover joints.
    EXPECT_TRUE(hinge->isConnected());
    local.reset();
}

}  // namespace
