// What the scene check refuses in a freshly built scene (a scoring ring not
// named by its score, a "Pickup" without its breakable component), and what
// a flight then makes of those objects and of a proper breakable one.

#include <algorithm>
#include <string>

#include "platform/physics/box_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "range_fixture.hpp"
#include "scenery/destruction.hpp"
#include "slingshot/projectile_scene_check.hpp"

namespace {

using slingtest::FlightTest;

constexpr const char* kCheckedRange = "checked range";
constexpr float kPlaneZ = scenes::kBoardZ;

// A breakable that breaks once, as the real ones do.
class CountingBreakable : public destruction {
  public:
    CountingBreakable() { AutoDestroy = false; }
    void Crushing() override {
        ++crushed;
        gameObject().SetTag(pw::SceneObject::kUntagged);
    }
    int crushed = 0;
};

// The range with three extra objects in the plane of flight: a disc on the
// scoring layer named "x1" in front of the board's centre, a breakable
// "Melon" and, out of the way, a "Bottle" tagged "Pickup" with nothing to
// break.
void BuildCheckedRange(pw::World& world) {
    auto ring = world.CreateObject("x1");
    ring->transform().SetPosition({4.0f, scenes::kBoardCentreY, kPlaneZ});
    ring->SetLayer(Arrow::kScoringLayer);
    auto disc = ring->AddComponent<pw::CylinderCollider>();
    disc->SetDirection(pw::Axis::X);
    disc->SetRadius(1.0f);
    disc->SetHeight(0.1f);
    disc->SetTrigger(true);

    auto melon = world.CreateObject("Melon");
    melon->transform().SetPosition({15.0f, 4.0f, kPlaneZ});
    melon->SetTag(Arrow::kTagPickup);
    melon->AddComponent<pw::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    melon->AddComponent<CountingBreakable>();

    auto bottle = world.CreateObject("Bottle");
    bottle->transform().SetPosition({20.0f, 40.0f, kPlaneZ});
    bottle->SetTag(Arrow::kTagPickup);
    bottle->AddComponent<pw::BoxCollider>()->SetSize({0.3f, 0.8f, 0.3f});

    scenes::BuildRange(world);
}

class SceneCheckTest : public FlightTest {
  protected:
    void RegisterExtraScenes(pw::World& w) override {
        w.scenes().Add(kCheckedRange, BuildCheckedRange);
    }
    const char* SceneName() const override { return kCheckedRange; }

    int ErrorsNaming(const std::string& name) const {
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(), [&](const auto& l) {
                return l.level == pw::LogLevel::Error &&
                       l.text.find("'" + name + "'") != std::string::npos;
            }));
    }
};

TEST_F(SceneCheckTest, ReportsEachRefusedObjectOnceByName) {
    EXPECT_EQ(ErrorsNaming("x1"), 1);
    EXPECT_EQ(ErrorsNaming("Bottle"), 1);
    EXPECT_EQ(ErrorsNaming("Melon"), 0);
    EXPECT_EQ(log.errors(), 2);  // the range itself is in order
    EXPECT_NE(world->Find("x1")->layer(), Arrow::kScoringLayer);
    EXPECT_EQ(world->Find("Bottle")->tag(), pw::SceneObject::kUntagged);
    EXPECT_EQ(world->Find("Melon")->tag(), Arrow::kTagPickup);
    // Checking again finds nothing more to refuse.
    EXPECT_EQ(CheckProjectileScene(*world), 0);
}

TEST_F(SceneCheckTest, MisnamedRingNeverScores) {
    // Through "x1" on the way to the board's centre.
    AimThrough(slingtest::kBoardFront, scenes::kBoardCentreY, -30.0f);
    Launch();
    ASSERT_TRUE(Fly());
    EXPECT_EQ(events.hits, 0);
    EXPECT_EQ(events.fails, 1);
    EXPECT_NEAR(stopped.x, 4.0f, 0.2f);  // stopped in the disc, short of the board
}

TEST_F(SceneCheckTest, BreakablePickupBreaksOnceAndTheFlightIsAMiss) {
    AimThrough(15.5f + scenes::kStoneHitRadius, 4.0f, -30.0f);
    Launch();
    ASSERT_TRUE(Fly());
    EXPECT_EQ(world->Find("Melon")->GetComponent<CountingBreakable>()->crushed, 1);
    EXPECT_EQ(events.hits, 0);
    EXPECT_EQ(events.fails, 1);
    EXPECT_TRUE(kinematicAtEvent);
    EXPECT_NEAR(stopped.x, 15.5f + scenes::kStoneHitRadius, 0.1f);
}

}  // namespace
