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
//
// A software rasteriser (Mesa's llvmpipe, softpipe, swrast) draws the scene
// at the window's size at every quality: stretching the smaller picture
// over the window costs it more than the pixels it saves (level 20 at
// 1280x720 took 7.1 ms a frame at Low, 5.2 ms at High). Quality then sets
// only the particles.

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

    // Draws below the window's size on a software rasteriser too, as on
    // any other (what checks the scaled picture there sets it).
    bool scaleOnSoftware = false;

    // Set by the renderer each frame: the scale the 3D scene was drawn at.
    float renderScale = 1.0f;
};

// True when the GL_RENDERER string names a software rasteriser.
bool IsSoftwareRenderer(std::string_view glRenderer);

// The scale a quality draws at, or nothing when the renderer picks it
// (Auto on a graphics card). On a software rasteriser every quality draws
// at the full scale.
std::optional<float> FixedRenderScale(GraphicsQuality quality, bool softwareRenderer = false);
// The share of particles drawn at a quality, or under Auto at a render
// scale (fewer as the scale drops), 0..1.
float ParticleShare(GraphicsQuality quality, float renderScale);

// The settings panel's and the preference's names: "AUTO", "LOW",
// "MEDIUM", "HIGH", in the enum's order.
std::string_view QualityName(GraphicsQuality quality);
// The stored number back to a quality; out of range reads as Auto.
GraphicsQuality QualityFromIndex(int index);

}  // namespace pw
