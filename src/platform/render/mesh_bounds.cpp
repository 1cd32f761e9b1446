/*
 * Walks an object tree with its own stack instead of recursion and grows one world box around the
 * mesh boxes it meets; the order of the visit does not affect the result.
 */
#include "platform/render/mesh_bounds.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/viewport_rect.hpp"

namespace pw {

std::optional<Mesh::Bounds> TreeBounds(const SceneObject& root, TreeMeshes which) {
    const bool drawnOnly = which == TreeMeshes::Drawn;
    std::optional<Mesh::Bounds> all;
    std::vector<const SceneObject*> todo{&root};
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        // Skipping here also keeps the children off the stack, so an inactive branch is left out
        // whole.
        if (drawnOnly && !o->activeInHierarchy()) continue;
        for (const auto& r : o->GetComponents<MeshRenderer>()) {
            if ((drawnOnly && !r->isActiveAndEnabled()) || !r->mesh()) continue;
            const Mesh::Bounds box = WorldBounds(r->mesh()->bounds(), r->transform());
            // The first box is taken as it is: growing from a zero box would pull the world origin
            // into the result.
            if (!all) {
                all = box;
                continue;
            }
            all->min = {std::min(all->min.x, box.min.x), std::min(all->min.y, box.min.y),
                        std::min(all->min.z, box.min.z)};
            all->max = {std::max(all->max.x, box.max.x), std::max(all->max.y, box.max.y),
                        std::max(all->max.z, box.max.z)};
        }
        for (const SceneObject* c : o->childObjects())
            todo.push_back(c);
    }
    return all;
}

}  // namespace pw
