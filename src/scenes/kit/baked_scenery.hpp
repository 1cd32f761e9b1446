#pragma once
// Still scenery made of many small parts, drawn as few meshes: the parts
// are built as usual (Prop, Node) in a scratch world, then merged into one
// mesh per colour under a single object of the real world. A backdrop of
// hundreds of trees, posts and stones costs a handful of draw calls.
//
// For looks only: the parts' colliders and other components are dropped,
// and the merged object must not be moved part by part.

#include <functional>
#include <string>

#include "platform/core/world.hpp"

namespace scenes {

using PartsBuilder = std::function<void(pw::World& scratch, const pw::Ref<pw::SceneObject>& root)>;

// The merged object, named `name`, at the origin of `world`.
pw::Ref<pw::SceneObject> BakeByColour(pw::World& world, std::string name,
                                      const PartsBuilder& build);

}  // namespace scenes
