// Hinge joints: the angle's sign and zero, the spring pulling towards a
// target written every frame, and joints on a rig moved by its Transform.

#include <gtest/gtest.h>

#include <cmath>

#include "physics_scenery.hpp"

using pw::Quaternion;
using pw::Vector3;
using pwtest::PhysicsTest;

namespace {

// A flat board, 1 m long along x, hinged at its left end about z.
struct Board {
    pw::Ref<pw::Rigidbody> body;
    pw::Ref<pw::HingeJoint> hinge;
};

// The board's centre goes to the given place, so its hinge is half a metre to the left: a board at
// the origin turns about (-0.5, 0, 0).
Board MakeBoard(pwtest::PhysicsScenery& scene, Vector3 at, float mass,
                const pw::Ref<pw::SceneObject>& parent = {},
                const pw::Ref<pw::Rigidbody>& connected = {}) {
    auto o = scene.Object("board", at, Quaternion::identity(), parent);
    scene.Box(*o, {1, 0.05f, 0.2f});
    // Braces evaluate from left to right, so the body is added before the hinge.
    Board b{scene.Body(*o, mass), o->AddComponent<pw::HingeJoint>()};
    // With no weight on the board, only the hinge and its spring turn it, and the angles in the
    // tests need no allowance for sag.
    b.body->SetUseGravity(false);
    b.hinge->SetAnchor({-0.5f, 0, 0});
    b.hinge->SetAxis({0, 0, 1});
    // With no body given, the hinge is left attached to the world.
    if (connected) b.hinge->SetConnectedBody(connected);
    return b;
}

TEST_F(PhysicsTest, HingeAngleStartsAtZeroAndGrowsWithTurnsAboutItsAxis) {
    for (bool toBody : {false, true}) {
        SCOPED_TRACE(toBody ? "connected to a body" : "connected to the world");
        pw::World local;
        pwtest::PhysicsScenery s{local};
        pw::Ref<pw::Rigidbody> base;
        if (toBody) {
            // Turned, and kinematic so that the spring does not turn it back.
            auto o = s.Object("base", {-1, 0, 0}, Quaternion::Euler(0, 30, 0));
            s.Box(*o, {0.2f, 0.2f, 0.2f});
            base = s.Body(*o);
            base->SetKinematic(true);
        }
        Board board = MakeBoard(s, {}, 1.0f, {}, base);
        pw::Transform& t = board.body->gameObject().transform();
        // Turned before the first frame, when the joint is built. The angle must still read 0:
        // zero is the pose at connection, not the unrotated one.
        t.SetRotation(Quaternion::Euler(0, 0, 10));
        s.Frames(1);
        ASSERT_TRUE(board.hinge->isConnected());
        EXPECT_NEAR(board.hinge->angle(), 0.0f, 1e-3f);
        // Read after the 10° turn, which was about the board's centre and so moved the hinged end.
        const Vector3 anchor = t.TransformPoint(board.hinge->anchor());

        // Pulled to +20°: the board has turned 20° more about +z (left-handed:
        // +x towards +y), about its anchor.
        board.hinge->SetUseSpring(true);
        board.hinge->SetSpring({50, 5, 20});
        s.Frames(150);
        EXPECT_NEAR(board.hinge->angle(), 20.0f, 0.5f);
        // The board began at 10° and the hinge adds 20°, so its rotation in the world is 30°. The
        // base's own 30° about y must not enter into it.
        EXPECT_LT(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 0, 30)), 1.0f);
        EXPECT_LT(Vector3::Distance(t.TransformPoint(board.hinge->anchor()), anchor), 2e-3f);
    }
}

struct SpringCase {
    const char* name;
    float mass;  // of the board
    pw::JointSpring spring;
};

void PrintTo(const SpringCase& c, std::ostream* out) {
    *out << c.name;
}

class HingeSpring : public PhysicsTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(HingeSpring, PullsTheAngleToTheTargetAndHoldsIt) {
    const SpringCase c = GetParam();
    Board board = MakeBoard(scene, {}, c.mass);
    board.hinge->SetUseSpring(true);
    board.hinge->SetSpring(c.spring);
    scene.Frames(200);
    EXPECT_NEAR(board.hinge->angle(), c.spring.targetPosition, 0.5f);
    // Checks that the board is at rest, since one still swinging could pass the angle check on its
    // way through the target.
    EXPECT_NEAR(board.body->angularVelocity().magnitude(), 0.0f, 0.05f);
}

// Targets lie on both sides of zero, which checks the spring's sign. The last row has no damping
// at all and is still expected to come to rest within the 200 frames.
INSTANTIATE_TEST_SUITE_P(Springs, HingeSpring,
                         ::testing::Values(SpringCase{"soft", 1.0f, {5, 1, 30}},
                                           SpringCase{"backwards", 1.0f, {20, 2, -45}},
                                           // The sling's settings on a light band: a spring far too
                                           // stiff for an explicit step.
                                           SpringCase{"sling_band", 0.05f, {1000, 40, 30}},
                                           SpringCase{"undamped_stiff", 0.2f, {1000, 0, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, HingeSpringTargetWrittenEveryFrameIsFollowedSmoothly) {
    Board board = MakeBoard(scene, {}, 0.2f);
    board.hinge->SetUseSpring(true);
    float previous = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        // The pull grows, as the sling's does with the player's drag.
        board.hinge->SetSpring({1000, 40, std::min(30.0f, frame * 0.6f)});
        scene.Frames(1);
        const float angle = board.hinge->angle();
        // Allows five times the target's own 0.6° a frame. A spring that overshoots or kicks fails
        // at the first such frame.
        ASSERT_LT(std::abs(angle - previous), 3.0f) << "frame " << frame;
        previous = angle;
    }
    EXPECT_NEAR(previous, 30.0f, 1.0f);
}

TEST_F(PhysicsTest, HingeOnAKinematicRigMovesWithTheRig) {
    auto rig = scene.Object("rig", {});
    scene.Box(*rig, {0.2f, 0.2f, 0.2f});
    auto rigBody = scene.Body(*rig);
    rigBody->SetKinematic(true);
    // The board's left end is at x = 0.6 - 0.5 = 0.1, on the right face of the rig's 0.2 m box.
    Board board = MakeBoard(scene, {0.6f, 0, 0}, 0.1f, rig, rigBody);
    board.hinge->SetAnchor({-0.5f, 0, 0});
    board.hinge->SetUseSpring(true);
    board.hinge->SetSpring({1000, 40, 20});
    // Lets the spring settle first, so that later changes of the angle come from the rig's motion.
    scene.Frames(50);
    ASSERT_NEAR(board.hinge->angle(), 20.0f, 0.5f);

    // Moves the rig 2 cm and half a degree a frame through its Transform, ending at x = 0.98 and
    // 24.5° about y.
    for (int frame = 0; frame < 50; ++frame) {
        rig->transform().SetPosition({frame * 0.02f, 0, 0});
        rig->transform().SetRotation(Quaternion::Euler(0, frame * 0.5f, 0));
        scene.Frames(1);
    }
    scene.Frames(25);
    // The angle is measured against the rig, so carrying and turning both together must leave it
    // at 20°.
    EXPECT_NEAR(board.hinge->angle(), 20.0f, 1.0f);
    const Vector3 anchor =
        board.body->gameObject().transform().TransformPoint(board.hinge->anchor());
    // The same hinge point seen from the rig. The two must still meet after the ride, or the joint
    // has been pulled apart.
    const Vector3 rigAnchor = rig->transform().TransformPoint({0.1f, 0, 0});
    EXPECT_LT(Vector3::Distance(anchor, rigAnchor), 0.01f);
}

TEST_F(PhysicsTest, HingeWaitsForItsConnectedBodyAndFallsBackToTheWorldWhenItGoes) {
    auto baseObject = scene.Object("base", {-1, 0, 0});
    scene.Box(*baseObject, {0.2f, 0.2f, 0.2f});
    auto base = scene.Body(*baseObject);
    base->SetUseGravity(false);
    // The connected body is out of the simulation when the hinge is first built, so the hinge has
    // to wait rather than attach to the world.
    baseObject->SetActive(false);
    Board board = MakeBoard(scene, {}, 1.0f, {}, base);
    scene.Frames(2);
    EXPECT_FALSE(board.hinge->isConnected());

    baseObject->SetActive(true);
    scene.Frames(1);
    EXPECT_TRUE(board.hinge->isConnected());

    world.Destroy(*baseObject);
    scene.Frames(2);
    // Still connected, but now to the world, because the base no longer exists.
    EXPECT_TRUE(board.hinge->isConnected());
    board.body->SetUseGravity(true);  // now held by the world at its anchor
    scene.Frames(50);
    const Vector3 anchor =
        board.body->gameObject().transform().TransformPoint(board.hinge->anchor());
    // The board swings under gravity, but its hinged end has to stay put. Without a joint, 50
    // frames of falling would carry it far past 2 cm.
    EXPECT_LT(Vector3::Distance(anchor, {-0.5f, 0, 0}), 0.02f);
}

}  // namespace
