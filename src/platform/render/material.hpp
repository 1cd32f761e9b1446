#pragma once
// How a mesh's surface looks: a colour tint, lit by the scene's light or
// not, opaque or alpha blended, an optional texture, one or both sides.
// Materials are shared between renderers through `std::shared_ptr`; a
// renderer that needs its own tint asks MeshRenderer::material() for a
// private copy instead of changing the shared one.

#include <memory>

#include "platform/core/color.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

struct Material {
    Color color = Color::white();
    // Shaded by the directional light and the ambient colour; unlit
    // materials show their colour as it is.
    bool lit = true;
    // Alpha blended and drawn after every opaque object, farthest first.
    bool transparent = false;
    // Multiplied with the colour; kWhiteTexture for a plain colour.
    TextureId texture = kWhiteTexture;
    // Both faces drawn; otherwise back faces are culled.
    bool doubleSided = false;

    static std::shared_ptr<Material> Lit(Color color) {
        return std::make_shared<Material>(Material{.color = color});
    }
    static std::shared_ptr<Material> Unlit(Color color) {
        return std::make_shared<Material>(Material{.color = color, .lit = false});
    }
    // Alpha blended; lit unless asked otherwise.
    static std::shared_ptr<Material> Transparent(Color color, bool lit = true) {
        return std::make_shared<Material>(
            Material{.color = color, .lit = lit, .transparent = true});
    }
};

}  // namespace pw
