#pragma once
// Triangle geometry on the CPU: vertices (position, normal, texture
// coordinate) and indices, three per triangle. Meshes are shared between
// renderers as `std::shared_ptr<const Mesh>`; whoever owns a mutable one and
// changes it bumps its version, and the GL renderer re-uploads it.
//
// Winding: a triangle's front is the side from which its corners run
// clockwise, so Cross(b - a, c - a) points out of the front. The renderer
// shades each triangle flat, with the normal of its last vertex; MeshBuilder
// gives every triangle vertices that carry its face normal
// (MeshBuilder::Flatten does it for a hand-made mesh).

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace pw {

class Mesh {
  public:
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;  // (0, 0) the top-left of the picture
    };
    // The axis-aligned box around every vertex (both corners zero when empty).
    struct Bounds {
        Vector3 min, max;
        Vector3 center() const { return (min + max) * 0.5f; }
        Vector3 size() const { return max - min; }
        Vector3 extents() const { return (max - min) * 0.5f; }
    };

    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // A copy is another mesh: it gets its own id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }
    // True when the mesh is a closed solid that fills its bounds exactly (a
    // box): whatever lies behind it, seen from outside, is hidden. Set by
    // the builder that knows it; any change of the geometry clears it.
    bool fillsBounds() const { return fillsBounds_; }
    void MarkFillsBounds() { fillsBounds_ = true; }

    // Replaces the geometry. Triangles that name a missing vertex, and a
    // trailing partial triangle, are dropped with a log line, so a bad mesh
    // can never make the GPU read past its buffers.
    void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    // Unique among the meshes of the run; the GL renderer's cache key.
    std::uint64_t id() const { return id_; }
    // Rises with every change.
    std::uint64_t version() const { return version_; }

  private:
    void Validate();
    void ComputeBounds();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    bool fillsBounds_ = false;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace pw
