/*
 * Keeps pictures in a growing list whose indices are the ids; entries are not removed, so an id
 * stays valid.
 */
#include "platform/render/texture_store.hpp"

namespace pw {

TextureStore::TextureStore() {
    // Must be the first entry, so that its index equals kWhiteTexture.
    Image white(1, 1);
    white.rgba = {255, 255, 255, 255};
    entries_.push_back({std::move(white), 1});
}

TextureId TextureStore::Add(Image image) {
    // Growing the vector may move the entries, so a pointer from Get must not be kept across an
    // Add.
    entries_.push_back({std::move(image), 1});
    return static_cast<TextureId>(entries_.size() - 1);
}

void TextureStore::Update(TextureId id, Image image) {
    if (id >= entries_.size()) return;
    entries_[id].image = std::move(image);
    ++entries_[id].version;
}

const Image* TextureStore::Get(TextureId id) const {
    return id < entries_.size() ? &entries_[id].image : nullptr;
}

std::uint64_t TextureStore::Version(TextureId id) const {
    return id < entries_.size() ? entries_[id].version : 0;
}

}  // namespace pw
