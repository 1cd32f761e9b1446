#pragma once
// World-space boxes around what scene objects draw, for checks of where
// scenery stands: each mesh's box taken through its object's transform.

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace scenetest {

struct Box {
    pw::Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    pw::Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max()};

    bool empty() const { return min.x > max.x; }
    void Add(pw::Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void Add(const Box& b) {
        if (b.empty()) return;
        Add(b.min);
        Add(b.max);
    }
    Box Moved(pw::Vector3 d) const { return empty() ? *this : Box{min + d, max + d}; }
    // Overlap by more than `slack` along every axis.
    bool Overlaps(const Box& o, float slack = 0.01f) const {
        return !empty() && !o.empty() && min.x + slack < o.max.x && o.min.x + slack < max.x &&
               min.y + slack < o.max.y && o.min.y + slack < max.y && min.z + slack < o.max.z &&
               o.min.z + slack < max.z;
    }
};

// The box of one object's own mesh, in world space, as the renderer places it.
inline Box MeshBox(const pw::SceneObject& o) {
    Box box;
    auto renderer = o.GetComponent<pw::MeshRenderer>();
    if (!renderer || !renderer->mesh()) return box;
    // Every vertex, so that a turned object's box is as tight as its shape.
    for (const pw::Mesh::Vertex& v : renderer->mesh()->vertices())
        box.Add(o.transform().TransformPoint(v.position));
    return box;
}

// Every object at and below `root`, depth first.
inline void ForEachBelow(const pw::SceneObject& root,
                         const std::function<void(const pw::SceneObject&)>& visit) {
    visit(root);
    for (const pw::SceneObject* c : root.childObjects())
        ForEachBelow(*c, visit);
}

// Every component of type T at and below `root`.
template <class T>
std::vector<pw::Ref<T>> ComponentsBelow(const pw::SceneObject& root) {
    std::vector<pw::Ref<T>> found;
    ForEachBelow(root, [&](const pw::SceneObject& o) {
        for (auto& c : o.GetComponents<T>())
            found.push_back(c);
    });
    return found;
}

// The box of everything drawn at and below `root`.
inline Box TreeBox(const pw::SceneObject& root) {
    Box box;
    // Hidden parts (a breakable's pieces before the break) take no room.
    ForEachBelow(root, [&](const pw::SceneObject& o) {
        if (o.activeInHierarchy()) box.Add(MeshBox(o));
    });
    return box;
}

}  // namespace scenetest
