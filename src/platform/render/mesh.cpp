/*
 * Holds triangle geometry with its box, an id and a version. Set stores the new arrays, has
 * Validate drop bad triangles before the box is computed, and raises the version. Copy
 * construction takes a fresh id, while assignment keeps the target's id and raises its version.
 */
#include "platform/render/mesh.hpp"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/device/log.hpp"

namespace pw {
namespace {

std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, since the ids need only be distinct.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) : id_(NextMeshId()) {
    Set(std::move(vertices), std::move(indices));
}

Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      indices_(other.indices_),
      bounds_(other.bounds_),
      fillsBounds_(other.fillsBounds_),
      id_(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    bounds_ = other.bounds_;
    fillsBounds_ = other.fillsBounds_;
    ++version_;
    return *this;
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Validate();
    ComputeBounds();
    fillsBounds_ = false;
    ++version_;
}

// Compacts the good triangles in place; kept never passes i, so no unread index is overwritten.
// With 4 vertices and indices 0 1 9, 0 1 2, 3, the trailing 3 is cut, the first triple is skipped
// and the second moves to the front: 4 of 7 dropped.
void Mesh::Validate() {
    const std::size_t given = indices_.size();
    indices_.resize(given - given % 3);
    const auto count = static_cast<std::uint32_t>(vertices_.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        if (indices_[i] >= count || indices_[i + 1] >= count || indices_[i + 2] >= count) continue;
        std::copy_n(indices_.begin() + static_cast<long>(i), 3,
                    indices_.begin() + static_cast<long>(kept));
        kept += 3;
    }
    indices_.resize(kept);
    if (kept != given) {
        Log::Error("mesh: dropped " + std::to_string(given - kept) + " of " +
                   std::to_string(given) + " indices (partial triangles or missing vertices)");
    }
}

void Mesh::ComputeBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    Vector3 lo = vertices_.front().position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    bounds_ = {lo, hi};
}

}  // namespace pw
