#include "platform/physics/physics_world.hpp"

#include "platform/physics/physics_scene.hpp"

namespace pw {

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_shared<PhysicsScene>(world)) {
    // The world keeps the hook after this service is gone (it destroys
    // services last): a weak handle turns the hook into a no-op then.
    std::weak_ptr<PhysicsScene> scene = scene_;
    world.SetPhysicsStep([scene](float seconds) {
        if (auto alive = scene.lock()) alive->Step(seconds);
    });
}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
    return scene_->gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    scene_->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    scene_->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !scene_->LayersCollide(layerA, layerB);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
    return scene_->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

const ContactInfo* PhysicsWorld::currentContact() const {
    return scene_->currentContact();
}

void PhysicsWorld::Step(float seconds) {
    // Held for the step: a handler replacing this service does not pull the
    // scene away mid-step.
    std::shared_ptr<PhysicsScene> scene = scene_;
    scene->Step(seconds);
}

std::size_t PhysicsWorld::simulatedObjectCount() const {
    return scene_->simulatedObjectCount();
}

}  // namespace pw
