#pragma once
// The scene's light and sky: a world service
// (`world.Service<pw::RenderSettings>()`), set by each scene's builder.
//
// The sky is a gradient drawn behind everything for cameras that clear to
// it: from the zenith down to a lighter horizon, then a slightly darker
// band below it. Lit materials take the ambient colour plus the
// directional light's colour times how squarely a face meets the light.

#include "platform/core/color.hpp"
#include "platform/core/math.hpp"

namespace pw {

enum class SkyKind {
    Clear,   // blue day sky, light near the horizon
    Stormy,  // dark grey-blue, low contrast
};

class RenderSettings {
  public:
    struct SkyGradient {
        Color zenith;   // straight up
        Color horizon;  // level with the eye
        Color nadir;    // straight down (seen only past the edge of the ground)
    };

    SkyKind sky = SkyKind::Clear;
    Color ambientColor{0.46f, 0.48f, 0.54f, 1.0f};
    // The direction the light travels (from the sun into the scene); any
    // length, normalised on use.
    Vector3 lightDirection{0.35f, -0.8f, 0.5f};
    Color lightColor{0.72f, 0.69f, 0.62f, 1.0f};
    // Linear fog by distance from the camera, world units.
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.88f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;

    // Sets the sky and the light, ambient and fog colours that go with it.
    void ApplyPreset(SkyKind kind);

    static SkyGradient Gradient(SkyKind kind);
    // The sky's colour seen along a world direction (any length).
    Color SkyColor(Vector3 direction) const;
};

}  // namespace pw
