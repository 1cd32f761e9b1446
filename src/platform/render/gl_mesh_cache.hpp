#pragma once
// The GPU copies of meshes: one vertex array with its vertex and index
// buffers per mesh, uploaded the first time the mesh is drawn and again only
// when its version changes. Copies of meshes no longer drawn are let go
// after a while.

#include <cstdint>
#include <unordered_map>

#include "platform/render/gl_object.hpp"
#include "platform/render/mesh.hpp"

namespace pw {

class GlMeshCache {
  public:
    // Frames a mesh may go undrawn before its GPU copy is deleted.
    static constexpr long kKeepFrames = 600;

    struct Handle {
        unsigned vertexArray = 0;
        int indexCount = 0;
    };
    // The mesh's vertex array, uploaded first when it is new or has changed
    // (counted in `uploads`; an upload leaves that array bound).
    Handle Prepare(const Mesh& mesh, long frame, int& uploads);
    // Deletes the copies not drawn in the last kKeepFrames frames.
    void Sweep(long frame);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        std::uint64_t version = 0;
        int indexCount = 0;
        long lastDrawn = 0;
    };
    void Upload(const Mesh& mesh, Entry& entry);

    std::unordered_map<std::uint64_t, Entry> entries_;  // by Mesh::id()
};

}  // namespace pw
