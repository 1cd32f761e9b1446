#pragma once
// Small builders for scene props: an object with a mesh and a colour, placed
// under a parent by local position and Euler angles.

#include <memory>
#include <string>

#include "platform/core/color.hpp"
#include "platform/core/math.hpp"
#include "platform/core/world.hpp"

namespace pw {
class Mesh;
}

namespace scenes {

struct Pose {
    pw::Vector3 position{};
    pw::Vector3 euler{};
    pw::Vector3 scale{1, 1, 1};
};

// An object with a lit mesh of that colour (unlit or transparent when asked).
pw::Ref<pw::SceneObject> Prop(pw::World& world, std::string name, pw::Ref<pw::SceneObject> parent,
                              std::shared_ptr<const pw::Mesh> mesh, pw::Color color,
                              const Pose& pose = {}, bool lit = true);

// An empty object placed under a parent.
pw::Ref<pw::SceneObject> Node(pw::World& world, std::string name, pw::Ref<pw::SceneObject> parent,
                              const Pose& pose = {});

}  // namespace scenes
