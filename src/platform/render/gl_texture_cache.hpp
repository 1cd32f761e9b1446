#pragma once
// The GPU copies of the TextureStore's pictures, by id: uploaded the first
// time one is drawn and again when its version rises. Unknown ids, and a
// world with no store, draw as plain white.

#include <cstdint>
#include <vector>

#include "platform/render/gl_object.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

class GlTextureCache {
  public:
    GlTextureCache();

    // Forgets which texture is bound (other code may have bound its own).
    void BeginFrame() { bound_ = ~0u; }
    // Binds the picture to texture unit 0, uploading it first when needed
    // (counted in `uploads`).
    void Bind(const TextureStore* store, TextureId id, int& uploads);

  private:
    struct Entry {
        GlTexture texture;
        std::uint64_t version = 0;
    };
    void Upload(const Image& image, Entry& entry);

    std::vector<Entry> entries_;  // by id
    Entry white_;                 // for ids the store does not know
    unsigned bound_ = ~0u;
};

}  // namespace pw
