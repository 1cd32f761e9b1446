/*
 * Stateless lookups that turn a quality choice, with the driver's renderer string or the current
 * render scale where needed, into a scene scale, particle share, display name or enum value.
 */
#include "platform/render/graphics_settings.hpp"

#include <initializer_list>

namespace pw {

bool IsSoftwareRenderer(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        // Matches case-sensitively anywhere in the string, so extra text around the name does no
        // harm.
        if (glRenderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

std::optional<float> FixedRenderScale(GraphicsQuality quality, bool softwareRenderer) {
    // Tested before the quality, so on software Low gives 1.0 rather than 0.5, and Auto gets a
    // fixed scale too.
    if (softwareRenderer) return 1.0f;
    switch (quality) {
        case GraphicsQuality::Low:
            return 0.5f;
        case GraphicsQuality::Medium:
            return 0.75f;
        case GraphicsQuality::High:
            return 1.0f;
        case GraphicsQuality::Auto:
        default:
            return std::nullopt;
    }
}

float ParticleShare(GraphicsQuality quality, float renderScale) {
    switch (quality) {
        case GraphicsQuality::Low:
            return 1.0f / 3.0f;
        case GraphicsQuality::Medium:
            return 2.0f / 3.0f;
        case GraphicsQuality::High:
            return 1.0f;
        case GraphicsQuality::Auto:
        // At scale 0.85 everything is drawn, at 0.75 two thirds, at 0.5 a third.
        default:
            // Scaled down for cost, the scene sheds particles the same way.
            return renderScale >= 0.85f ? 1.0f : renderScale >= 0.65f ? 2.0f / 3.0f : 1.0f / 3.0f;
    }
}

std::string_view QualityName(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            return "LOW";
        case GraphicsQuality::Medium:
            return "MEDIUM";
        case GraphicsQuality::High:
            return "HIGH";
        case GraphicsQuality::Auto:
        default:
            return "AUTO";
    }
}

GraphicsQuality QualityFromIndex(int index) {
    // High must stay the last enumerator: 3 casts to High, while 4 or -1 gives Auto.
    if (index < 0 || index > static_cast<int>(GraphicsQuality::High)) return GraphicsQuality::Auto;
    return static_cast<GraphicsQuality>(index);
}

}  // namespace pw
