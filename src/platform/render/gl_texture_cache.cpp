/*
 * Keeps one GL texture per store id and binds the one a draw asks for. Bind picks an entry, has
 * Upload send the picture if the store's version differs from the one last sent, then binds only
 * if bound_ names another texture. Upload also sets bound_, so a fresh upload is not bound twice.
 */
#include "platform/render/gl_texture_cache.hpp"

#include <epoxy/gl.h>

namespace pw {

GlTextureCache::GlTextureCache() {
    Image white(1, 1);
    white.rgba = {255, 255, 255, 255};
    Upload(white, white_);
}

void GlTextureCache::Upload(const Image& image, Entry& entry) {
    if (!entry.texture) entry.texture = GlTexture::Generate();
    glBindTexture(GL_TEXTURE_2D, entry.texture.id());
    bound_ = entry.texture.id();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so v = 0 is the top of the picture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
}

void GlTextureCache::Bind(const TextureStore* store, TextureId id, int& uploads) {
    // The store's picture 0 is the same plain white as ours.
    const Image* image = store && id != kWhiteTexture ? store->Get(id) : nullptr;
    // A picture whose byte count does not match its size is drawn white, because glTexImage2D
    // reads width * height * 4 bytes whatever the vector holds: 16 for a 2 x 2 picture.
    const bool usable = image && !image->empty() &&
                        image->rgba.size() == static_cast<std::size_t>(image->width) *
                                                  static_cast<std::size_t>(image->height) * 4;
    Entry* entry = &white_;
    if (usable) {
        if (id >= entries_.size()) entries_.resize(id + 1);
        // Taken after the resize, which may move the entries.
        entry = &entries_[id];
        const std::uint64_t version = store->Version(id);
        if (entry->version != version) {
            glActiveTexture(GL_TEXTURE0);
            Upload(*image, *entry);
            entry->version = version;
            ++uploads;
        }
    }
    if (bound_ != entry->texture.id()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, entry->texture.id());
        bound_ = entry->texture.id();
    }
}

}  // namespace pw
