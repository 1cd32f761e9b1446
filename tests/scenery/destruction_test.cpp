// A breakable object carried by something that moves (a cart, a turntable):
// once it breaks, its pieces fly on their own and no longer follow the
// carrier.

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scenery/destruction.hpp"
#include "support/log_capture.hpp"

namespace {

constexpr double kFrame = 0.02;

TEST(Destruction, LoosePiecesNoLongerFollowWhatCarriedTheObject) {
    pwtest::LogCapture log;
    pw::World world;
    const pw::Ref<pw::SceneObject> cart = world.CreateObject("Cart");
    const pw::Ref<pw::SceneObject> bottle = world.CreateObject("Bottle", cart);
    const pw::Ref<pw::SceneObject> chunk = world.CreateObject("Chunk", bottle);
    pw::Ref<destruction> parts;
    {
        pw::World::BuildScope build(world);
        chunk->AddComponent<pw::BoxCollider>();
        // A piece that only moves when something moves it: no gravity, no push, no spin.
        chunk->AddComponent<pw::Rigidbody>()->SetUseGravity(false);
        chunk->SetActive(false);
        parts = bottle->AddComponent<destruction>();
        parts->Chunks = {chunk};
        parts->AutoDestroy = false;
        parts->ExplosionForce = 0.0f;
        parts->ChunksRotation = 0.0f;
    }
    world.Frame(kFrame);
    parts->Crushing();
    world.Frame(kFrame);
    ASSERT_TRUE(chunk->activeInHierarchy());
    const pw::Vector3 before = chunk->transform().position();

    // The carrier drives on, 5 m along x, over a few frames.
    for (int i = 1; i <= 5; ++i) {
        cart->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        world.Frame(kFrame);
    }
    EXPECT_NEAR(chunk->transform().position().x, before.x, 1e-3f);
    // The piece goes with the object when the object is removed.
    parts->DestructObject();
    world.Frame(kFrame);
    EXPECT_FALSE(chunk);
}

}  // namespace
