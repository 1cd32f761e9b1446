/*
 * Creates scene objects from a name, a parent and a local pose. `Prop` starts from `Node` and adds
 * a renderer whose material follows from the colour; neither adds a collider, so callers that need
 * one attach it themselves.
 */
#include "scenes/kit/props.hpp"

#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace scenes {

pw::Ref<pw::SceneObject> Node(pw::World& world, std::string name, pw::Ref<pw::SceneObject> parent,
                              const Pose& pose) {
    auto object = world.CreateObject(std::move(name), parent);
    // Set after parenting, so all three values are relative to the parent.
    object->transform().SetLocalPosition(pose.position);
    object->transform().SetLocalEulerAngles(pose.euler);
    object->transform().SetLocalScale(pose.scale);
    return object;
}

pw::Ref<pw::SceneObject> Prop(pw::World& world, std::string name, pw::Ref<pw::SceneObject> parent,
                              std::shared_ptr<const pw::Mesh> mesh, pw::Color color,
                              const Pose& pose, bool lit) {
    auto object = Node(world, std::move(name), std::move(parent), pose);
    std::shared_ptr<pw::Material> material;
    // Alpha alone decides: 0.99 already gives a transparent material, 1 an opaque one. `lit`
    // applies to both.
    if (color.a < 1.0f) {
        material = pw::Material::Transparent(color, lit);
    } else {
        material = lit ? pw::Material::Lit(color) : pw::Material::Unlit(color);
    }
    object->AddComponent<pw::MeshRenderer>(std::move(mesh), std::move(material));
    return object;
}

}  // namespace scenes
