#pragma once
// How much the renderer spends on a frame: a world service
// (`world.Service<pw::GraphicsSettings>()`) that the settings panel sets and
// the renderer reads. Only drawing changes with it, never the game: a run
// replays the same at any quality.
//
// The 3D scene is drawn at a render scale (a share of the window's pixels
// along each side, 50 to 100 %) and stretched over the window; the
// interface is always drawn at the window's own resolution. Quality also
// sets how many particles (rain, dust, splinters) are drawn.
//
//   Auto    the renderer picks the scale from what frames cost (RenderScaleGovernor)
//   Low     half the pixels each way, a third of the particles
//   Medium  three quarters each way, two thirds of the particles
//   High    every pixel and every particle

#include <optional>
#include <string_view>

namespace pw {

enum class GraphicsQuality { Auto = 0, Low = 1, Medium = 2, High = 3 };

struct GraphicsSettings {
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 1.0f;

    GraphicsQuality quality = GraphicsQuality::Auto;
    // The time one frame may take, seconds (the display's refresh period);
    // the auto scale keeps the renderer's share of it within bounds.
    double framePeriod = 1.0 / 60.0;

    // Set by the renderer each frame: the scale the 3D scene was drawn at.
    float renderScale = 1.0f;
};

// The scale a fixed quality draws at (nothing for Auto).
std::optional<float> FixedRenderScale(GraphicsQuality quality);
// The share of particles drawn at a quality, or under Auto at a render
// scale (fewer as the scale drops), 0..1.
float ParticleShare(GraphicsQuality quality, float renderScale);

// The settings panel's and the preference's names: "AUTO", "LOW",
// "MEDIUM", "HIGH", in the enum's order.
std::string_view QualityName(GraphicsQuality quality);
// The stored number back to a quality; out of range reads as Auto.
GraphicsQuality QualityFromIndex(int index);

}  // namespace pw
