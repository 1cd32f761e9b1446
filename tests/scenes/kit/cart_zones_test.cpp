// A cart's zones are felt by the cart alone: a stone flies through zone
// "t1" as through air, yet stops on a bottle the cart carries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "support/log_capture.hpp"

namespace {

// What a stone touched, by name.
class Touches : public pw::Component {
  public:
    std::vector<std::string> names;

  protected:
    void OnTriggerBegin(pw::SceneObject& other) override { names.push_back(other.name()); }
};

struct ShotCase {
    const char* name;
    float height;         // world y of a level flight along -x through the cart at rest in zone t1
    const char* touched;  // what it must touch first; null: nothing at all
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class CartZoneTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(CartZoneTest, AStoneMeetsWhatTheCartCarriesButNotItsZones) {
    pwtest::LogCapture log;
    pw::World world;
    scenes::arcade::RegisterArcadeScenery(world);
    // Group 4: two bottles on a short cart, which stands in zone "t1" at first.
    auto group = world.Instantiate(scenes::arcade::SceneryGroupTemplate(4));
    ASSERT_TRUE(group);
    auto zone = group->FindDescendant("t1");
    ASSERT_TRUE(zone);
    const pw::Vector3 at = zone->transform().position();

    // Like the sling's stone: a small trigger sphere on a fast body.
    auto stone = world.CreateObject("Stone");
    stone->transform().SetPosition({at.x + 10.0f, GetParam().height, at.z});
    auto body = stone->AddComponent<pw::Rigidbody>();
    body->SetUseGravity(false);
    body->SetCollisionDetection(pw::CollisionDetection::Continuous);
    auto sphere = stone->AddComponent<pw::SphereCollider>();
    sphere->SetRadius(0.06f);
    sphere->SetTrigger(true);
    auto touches = stone->AddComponent<Touches>();
    body->SetVelocity({-30, 0, 0});

    for (int i = 0; i < 40; ++i)  // 24 m of flight: well past the cart
        world.Frame(pw::Time::kFixedDeltaTime);
    for (const std::string& name : touches->names)
        EXPECT_NE(name.front(), 't') << "the stone touched zone " << name;
    if (GetParam().touched) {
        ASSERT_FALSE(touches->names.empty());
        EXPECT_EQ(touches->names.front(), GetParam().touched);
    } else {
        EXPECT_TRUE(touches->names.empty()) << touches->names.front();
    }
}

// The deck is 1.1 m up and the bottles 1.7 m tall; the zone reaches 3.6 m.
INSTANTIATE_TEST_SUITE_P(Shots, CartZoneTest,
                         ::testing::Values(ShotCase{"over_the_load", 3.2f, nullptr},
                                           ShotCase{"at_a_bottle", 2.0f, "Bottle"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
