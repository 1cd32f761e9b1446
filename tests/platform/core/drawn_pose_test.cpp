// Drawn poses between physics steps: what a step moved is drawn between its
// last two stepped poses at the frame's step fraction, while logic keeps
// reading the stepped pose; what is moved outside the steps (a teleport, a
// per-frame mover) is drawn where it is, never smeared from where it was.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.hpp"

namespace {

constexpr float kStep = pw::Time::kFixedDeltaTime;
constexpr float kSpeed = 10.0f;  // metres a second along x
constexpr float kTurn = 90.0f;   // degrees about y per step

// Moves its object the way a physics step does: only inside the steps.
class StepMover : public pw::Component {
  protected:
    void OnPhysicsStep() override {
        transform().Translate({kSpeed * kStep, 0, 0}, true);
        transform().Rotate({0, kTurn, 0});
    }
};

struct DrawnPoseTest : ::testing::Test {
    pw::World world;
    pw::Ref<pw::SceneObject> body = world.CreateObject("body");

    DrawnPoseTest() {
        body->AddComponent<StepMover>();
        world.Frame(kStep);  // one step: the body has moved once
    }
};

TEST(DrawnPose, ABodyMovedByTheStepsIsDrawnBetweenItsLastTwoPoses) {
    // Each case runs one more frame of the given length after a first step.
    struct Case {
        double frame;
        float fraction;  // of the way from the second-to-last to the last step
    };
    const Case cases[] = {{0.25 * kStep, 0.25f}, {0.5 * kStep, 0.5f}, {1.5 * kStep, 0.5f}};
    for (const Case& c : cases) {
        pw::World w;
        auto b = w.CreateObject("body");
        b->AddComponent<StepMover>();
        w.Frame(kStep);
        w.Frame(c.frame);
        const float lastX = b->transform().position().x;
        EXPECT_NEAR(b->transform().drawnPosition().x, lastX - (1.0f - c.fraction) * kSpeed * kStep,
                    1e-5f)
            << "frame of " << c.frame << " s";
        const float drawnAngle =
            pw::Quaternion::Angle(b->transform().drawnRotation(), b->transform().rotation());
        EXPECT_NEAR(drawnAngle, (1.0f - c.fraction) * kTurn, 0.05f) << "frame of " << c.frame;
    }
}

TEST_F(DrawnPoseTest, LogicStillReadsTheSteppedPose) {
    world.Frame(0.5 * kStep);  // no step: the stepped pose stays
    EXPECT_NEAR(body->transform().position().x, kSpeed * kStep, 1e-6f);
    EXPECT_LT(body->transform().drawnPosition().x, body->transform().position().x);
}

TEST_F(DrawnPoseTest, AMoveOutsideTheStepsIsDrawnWhereItIsAndNeverSmeared) {
    world.Frame(0.5 * kStep);
    body->transform().SetPosition({100, 0, 0});  // a teleport between frames
    EXPECT_EQ(body->transform().drawnPosition(), body->transform().position());
    // The next step moves it on from there; it is drawn between the teleport
    // and that step, not between the old pose and the new.
    world.Frame(kStep);
    EXPECT_GE(body->transform().drawnPosition().x, 100.0f);
    EXPECT_LE(body->transform().drawnPosition().x, body->transform().position().x);
}

TEST_F(DrawnPoseTest, ChildrenAreDrawnWithTheirParent) {
    auto child = world.CreateObject("child", body);
    child->transform().SetLocalPosition({0, 1, 0});
    world.Frame(kStep);
    world.Frame(0.5 * kStep);
    const pw::Vector3 offset = child->transform().position() - body->transform().position();
    const pw::Vector3 drawnOffset =
        child->transform().drawnPosition() - body->transform().drawnPosition();
    EXPECT_NEAR(drawnOffset.y, offset.y, 1e-5f);
    EXPECT_NEAR(child->transform().drawnPosition().x, body->transform().drawnPosition().x, 1e-5f);
}

TEST_F(DrawnPoseTest, AnObjectMadeDuringTheStepsIsNotDrawnFromTheOrigin) {
    class Spawner : public pw::Component {
      protected:
        void OnPhysicsStep() override {
            if (spawned) return;
            spawned = world().CreateObject("spawned");
            spawned->transform().SetPosition({5, 5, 5});
        }

      public:
        pw::Ref<pw::SceneObject> spawned;
    };
    auto spawner = world.CreateObject("spawner")->AddComponent<Spawner>();
    world.Frame(kStep);
    world.Frame(0.5 * kStep);
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(spawner->spawned->transform().drawnPosition(), (pw::Vector3{5, 5, 5}));
}

TEST_F(DrawnPoseTest, ABodyThatStoppedIsDrawnAtRest) {
    body->GetComponent<StepMover>()->SetEnabled(false);
    world.Frame(kStep);
    world.Frame(0.5 * kStep);
    EXPECT_EQ(body->transform().drawnPosition(), body->transform().position());
}

}  // namespace
