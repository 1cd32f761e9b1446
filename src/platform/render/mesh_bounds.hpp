#pragma once
// The world box around the meshes of an object and everything under it, for
// placing something by what a model takes up rather than by its origin.

#include <optional>

#include "platform/render/mesh.hpp"

namespace pw {

class SceneObject;

// Which meshes a tree's box takes in.
enum class TreeMeshes {
    Drawn,  // only those shown now: the object active, the renderer enabled
    All,    // every renderer with a mesh, shown or hidden
};

// The world box of the chosen meshes at and under `root`; none when there
// are none.
std::optional<Mesh::Bounds> TreeBounds(const SceneObject& root, TreeMeshes which);

}  // namespace pw
