/*
 * Picks three gradient colours for a sky kind and blends two of them for a view direction.
 * ApplyPreset takes the fog colour from the same gradient's horizon, so fogged distant geometry
 * fades towards the sky behind it.
 */
#include "platform/render/render_settings.hpp"

#include <cmath>

namespace pw {

RenderSettings::SkyGradient RenderSettings::Gradient(SkyKind kind) {
    switch (kind) {
        case SkyKind::Stormy:
            return {Color{0.25f, 0.28f, 0.33f}, Color{0.40f, 0.43f, 0.47f},
                    Color{0.31f, 0.33f, 0.36f}};
        case SkyKind::Clear:
        default:
            return {Color{0.24f, 0.49f, 0.86f}, Color{0.78f, 0.87f, 0.95f},
                    Color{0.62f, 0.68f, 0.72f}};
    }
}

void RenderSettings::ApplyPreset(SkyKind kind) {
    sky = kind;
    if (kind == SkyKind::Stormy) {
        ambientColor = {0.40f, 0.42f, 0.46f};
        lightColor = {0.42f, 0.43f, 0.46f};
        fogColor = Gradient(kind).horizon;
    } else {
        // A default-built object supplies the header's colours, so they are written down once. Fog
        // distances, the fog switch and the light direction keep their current values.
        const RenderSettings defaults;
        ambientColor = defaults.ambientColor;
        lightColor = defaults.lightColor;
        fogColor = Gradient(kind).horizon;
    }
}

Color RenderSettings::SkyColor(Vector3 direction) const {
    const SkyGradient g = Gradient(sky);
    const Vector3 d = direction.normalized();
    // At y = 0.25, about 14 degrees up, the weight is already 0.5.
    if (d.y >= 0.0f) {
        // A square root keeps the light band near the horizon narrow and
        // most of the sky at the zenith colour.
        return Color::Lerp(g.horizon, g.zenith, std::sqrt(d.y));
    }
    return Color::Lerp(g.horizon, g.nadir, std::sqrt(-d.y));
}

}  // namespace pw
