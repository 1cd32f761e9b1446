/*
 * Keeps one vertex array and its two buffers per mesh id, and refills them when the mesh's version
 * differs from the one last uploaded. Prepare sets up the layout once, uploads if needed and
 * stamps the frame; Sweep uses that stamp to drop entries that have gone unused. Both need a
 * current GL context, since they create or delete GL objects.
 */
#include "platform/render/gl_mesh_cache.hpp"

#include <epoxy/gl.h>

#include <cstddef>

namespace pw {

static_assert(sizeof(Mesh::Vertex) == 32, "mesh vertices go to the GPU as they are");
static_assert(offsetof(Mesh::Vertex, normal) == 12 && offsetof(Mesh::Vertex, uv) == 24);

GlMeshCache::Handle GlMeshCache::Prepare(const Mesh& mesh, long frame, int& uploads) {
    auto [it, added] = entries_.try_emplace(mesh.id());
    Entry& entry = it->second;
    if (added) {
        entry.vertexArray = GlVertexArray::Generate();
        entry.vertices = GlBuffer::Generate();
        entry.indices = GlBuffer::Generate();
        // The vertex array records the element buffer bound while it is current, and each
        // attribute records the array buffer bound when its pointer is set. So all three are bound
        // before the pointers, and drawing later needs only the vertex array.
        glBindVertexArray(entry.vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertices.id());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices.id());
        constexpr auto stride = static_cast<GLsizei>(sizeof(Mesh::Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, uv)));
    }
    // A new entry holds version 0, so its first upload depends on the mesh's version being
    // something else.
    if (entry.version != mesh.version()) {
        glBindVertexArray(entry.vertexArray.id());
        Upload(mesh, entry);
        ++uploads;
    }
    entry.lastDrawn = frame;
    return {entry.vertexArray.id(), entry.indexCount};
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    // The vertex array is bound, and with it its element buffer.
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices.id());
    // glBufferData replaces the whole store, so the mesh may grow or shrink between versions.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Mesh::Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    entry.version = mesh.version();
    entry.indexCount = static_cast<int>(mesh.indices().size());
}

void GlMeshCache::Sweep(long frame) {
    // At frame 1000 a mesh last drawn at 400 stays and one from 399 goes; erasing the entry
    // deletes its GL objects through their owners.
    std::erase_if(entries_, [frame](const auto& item) {
        return frame - item.second.lastDrawn > kKeepFrames;
    });
}

}  // namespace pw
