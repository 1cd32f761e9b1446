#pragma once
// The three slingshots a player can own, as models: the free wooden fork,
// a dark steel one with a wrist brace, and a lacquered red one with brass
// bindings. Each is a handle and two fork arms around the rig's origin,
// the band's posts standing at its tips (the rig adds posts and band).

#include <array>

#include "platform/core/color.hpp"
#include "platform/core/world.hpp"
#include "platform/render/texture_store.hpp"

namespace scenes {

inline constexpr int kSlingshotModels = 3;

// Builds model `number` (1-3) under `parent`, named "Slingshot1" to "Slingshot3".
pw::Ref<pw::SceneObject> BuildSlingshotModel(pw::World& world, int number,
                                             pw::Ref<pw::SceneObject> parent);

// All three under `parent`, the first shown and the others hidden.
std::array<pw::Ref<pw::SceneObject>, kSlingshotModels> BuildSlingshotModels(
    pw::World& world, pw::Ref<pw::SceneObject> parent);

// The name model `number` (1-3) goes by in the store and on the level list.
const char* SlingshotName(int number);
// The main colour of model `number`, for its pictures on panels.
pw::Color SlingshotColor(int number);
// A white slingshot silhouette (tinted by the image's colour), made once per world.
pw::TextureId SlingshotPicture(pw::World& world);

}  // namespace scenes
