#pragma once
// A flat picture (or a plain coloured rectangle) in the scene, centred on
// its object. It lies in the object's xy plane, its front towards the
// object's -z, or turns to face the camera (`facesCamera`). Sprites are
// alpha blended, unlit, seen from both sides, and drawn after opaque
// geometry: lower `sortingOrder` first, then farthest first; sprites that
// share a texture are drawn together.

#include <array>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

class Camera;

class SpriteRenderer : public Component {
  public:
    TextureId texture = kWhiteTexture;  // the white texture: a plain rectangle
    Vector2 size{1.0f, 1.0f};           // world units, times the object's scale
    Color color = Color::white();       // multiplies the picture
    int sortingOrder = 0;
    bool facesCamera = false;
    // The part of the picture shown: (u0, v0) top-left to (u1, v1) bottom-right.
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;

    // The corners in world space as `camera` sees them: bottom-left,
    // bottom-right, top-right, top-left (camera may be null when the sprite
    // keeps its own orientation).
    std::array<Vector3, 4> WorldCorners(const Camera* camera) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pw
