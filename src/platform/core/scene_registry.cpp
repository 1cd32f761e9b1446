/*
 * Keeps scenes in the order they were added, so an entry's index is also its place in the vector;
 * lookups by name scan from the front.
 */
#include "platform/core/scene_registry.hpp"

namespace pw {

int SceneRegistry::Add(std::string name, Builder build) {
    if (const Entry* existing = Find(name)) return existing->index;
    const int index = size();
    entries_.push_back({index, std::move(name), std::move(build)});
    return index;
}

// The returned pointer may dangle once Add grows the vector.
const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::At(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

}  // namespace pw
