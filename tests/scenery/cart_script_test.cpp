// The cart on its rails, with the real physics world raising the trigger
// begins: it rests until it touches a zone, runs at one unit per second to
// the far waypoint, turns on entering the far zone and spins its wheels the
// matching way.

#include "scenery/cart_script.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scenery/rotate.hpp"
#include "support/log_capture.hpp"

namespace {

using pw::Vector3;

constexpr double kFrame = pw::Time::kFixedDeltaTime;  // one physics step a frame
constexpr float kZoneX = 4.0f;                        // zones "t1" at -4 and "t2" at +4
constexpr float kHalfCart = 0.5f;
constexpr float kHalfZone = 0.5f;
constexpr float kDrift = 0.05f;  // a step or two of lag between a move and its contact

// Rails from x -4 to +4 with a zone at each end; the cart's start and the
// second waypoint are the test's.
class CartTrack : public ::testing::Test {
  protected:
    pwtest::LogCapture log;
    pw::World world;
    pw::Ref<pw::SceneObject> cart;
    pw::Ref<pw::SceneObject> wheels[2];

    void Build(float cartX, float t2X = kZoneX) {
        pw::World::BuildScope build(world);
        Zone("t1", -kZoneX);
        Zone("t2", kZoneX);
        Zone("t3", 0.0f);  // a zone of another name: ignored
        auto t1 = world.CreateObject("T1");
        t1->transform().SetPosition({-kZoneX, 0.5f, 0});
        auto t2 = world.CreateObject("T2");
        t2->transform().SetPosition({t2X, 0.5f, 0});

        cart = world.CreateObject("Cart");
        cart->transform().SetPosition({cartX, 0.5f, 0});
        // The cart meets the zones with a trigger of its own (see CartScript).
        auto probe = cart->AddComponent<pw::BoxCollider>();
        probe->SetSize({2 * kHalfCart, 1, 1});
        probe->SetTrigger(true);
        cart->AddComponent<pw::Rigidbody>()->SetKinematic(true);
        auto script = cart->AddComponent<CartScript>();
        script->T1 = t1;
        script->T2 = t2;
        for (int i = 0; i < 2; ++i) {
            wheels[i] = world.CreateObject("Wheel" + std::to_string(i), cart);
            wheels[i]->AddComponent<Rotate>();
            script->Wheels.push_back(wheels[i]);
        }
    }

    void Zone(const char* name, float x) {
        auto zone = world.CreateObject(name);
        zone->transform().SetPosition({x, 0.5f, 0});
        auto box = zone->AddComponent<pw::BoxCollider>();
        box->SetSize({2 * kHalfZone, 2, 2});
        box->SetTrigger(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(kFrame);
    }
    float x() const { return cart->transform().position().x; }
    float spin(int wheel) const { return wheels[wheel]->GetComponent<Rotate>()->rotation.y; }
};

TEST_F(CartTrack, EntersZoneOneRunsToZoneTwoTurnsThereAndComesBack) {
    Build(-kZoneX);
    Frames(50);  // one second
    EXPECT_EQ(log.count("t1"), 1);
    EXPECT_NEAR(x(), -kZoneX + 1.0f, kDrift);
    EXPECT_FLOAT_EQ(spin(0), 2.0f);
    EXPECT_FLOAT_EQ(spin(1), 2.0f);

    // On towards T2 until it overlaps zone "t2", then back.
    float furthest = x();
    int frames = 0;
    while (log.count("t2") == 0 && frames < 500) {
        Frames(1);
        furthest = std::max(furthest, x());
        ++frames;
    }
    ASSERT_EQ(log.count("t2"), 1) << "the cart never entered zone t2";
    const float entered = kZoneX - kHalfZone - kHalfCart;
    EXPECT_GT(furthest, entered);
    EXPECT_LT(furthest, entered + kDrift) << "it ran on past the zone's edge";
    EXPECT_FLOAT_EQ(spin(0), -2.0f);
    EXPECT_FLOAT_EQ(spin(1), -2.0f);

    const float turnedAt = x();
    Frames(50);
    EXPECT_NEAR(x(), turnedAt - 1.0f, kDrift);
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 1e-6f);

    // All the way back into zone "t1", and out towards T2 again.
    Frames(400);
    EXPECT_EQ(log.count("t1"), 2);
    EXPECT_FLOAT_EQ(spin(0), 2.0f);
}

TEST_F(CartTrack, ACartTouchingNeitherZoneStaysWhereItIs) {
    Build(-2.0f);
    Frames(200);
    EXPECT_EQ(x(), -2.0f);
    EXPECT_EQ(log.count("t1") + log.count("t2"), 0);
    EXPECT_EQ(spin(0), 0.0f);
}

TEST_F(CartTrack, AWaypointShortOfTheFarZoneIsWhereItStops) {
    Build(-kZoneX, /*t2X=*/1.5f);
    Frames(400);  // eight seconds: far more than the 5.5 units to go
    EXPECT_EQ(x(), 1.5f);
    EXPECT_EQ(log.count("t2"), 0);
    EXPECT_FLOAT_EQ(spin(0), 2.0f);
    Frames(100);
    EXPECT_EQ(x(), 1.5f);
}

}  // namespace
