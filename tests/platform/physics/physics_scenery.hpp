#pragma once
// Scenes for physics tests in one line each: objects, colliders, bodies, a
// ground and a stone, one fixed step per frame; and a test base with a fresh
// world per test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contact_recorder.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace pwtest {

// Builds scenes for one test; each helper returns what it made.
struct PhysicsScenery {
    pw::World& world;
    std::shared_ptr<ContactJournal> journal = std::make_shared<ContactJournal>();

    pw::PhysicsWorld& physics() { return world.Service<pw::PhysicsWorld>(); }

    pw::Ref<pw::SceneObject> Object(const std::string& name, pw::Vector3 position,
                                    pw::Quaternion rotation = pw::Quaternion::identity(),
                                    const pw::Ref<pw::SceneObject>& parent = {}) {
        auto o = world.CreateObject(name, parent);
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
        return o;
    }
    pw::Ref<pw::BoxCollider> Box(pw::SceneObject& o, pw::Vector3 size, bool trigger = false) {
        auto box = o.AddComponent<pw::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }
    pw::Ref<pw::SphereCollider> Sphere(pw::SceneObject& o, float radius, bool trigger = false) {
        auto sphere = o.AddComponent<pw::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(trigger);
        return sphere;
    }
    pw::Ref<pw::Rigidbody> Body(pw::SceneObject& o, float mass = 1.0f) {
        auto body = o.AddComponent<pw::Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    pw::Ref<ContactRecorder> Record(pw::SceneObject& o) {
        return o.AddComponent<ContactRecorder>(journal);
    }
    // A static ground whose top face is at y = 0.
    pw::Ref<pw::SceneObject> Ground(const std::string& name = "ground") {
        auto g = Object(name, {0, -0.5f, 0});
        Box(*g, {200, 1, 200});
        return g;
    }
    // A dynamic sphere (the stone, by default).
    pw::Ref<pw::Rigidbody> Stone(const std::string& name, pw::Vector3 position, float radius = 0.1f,
                                 float mass = 1.0f) {
        auto o = Object(name, position);
        Sphere(*o, radius);
        return Body(*o, mass);
    }

    // One fixed physics step per frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(pw::Time::kFixedDeltaTime);
    }
    // Events received by `receiver`, in order.
    ContactJournal Received(const std::string& receiver) const {
        ContactJournal out;
        for (const auto& e : *journal) {
            if (e.receiver == receiver) out.push_back(e);
        }
        return out;
    }
};

// Test base: a fresh world per test.
class PhysicsTest : public ::testing::Test {
  protected:
    pw::World world;
    PhysicsScenery scene{world};
};

}  // namespace pwtest
