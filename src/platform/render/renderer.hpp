#pragma once
// The drawing backend's interface. The runner makes one (GlRenderer over the
// window's GL context, or NullRenderer when headless) and calls Render from
// the world's render phase, then swaps the window's buffers.
//
// One frame: every live camera in rising depth order, each clearing to its
// sky or colour and drawing its opaque meshes, then its transparent meshes,
// sprites, lines and particles; then the world's DrawList2D (the interface)
// over everything, in the Screen's pixels.

#include <string>

#include "platform/render/image.hpp"

namespace pw {

class World;

class Renderer {
  public:
    // What the last frame cost: to check batching and caching.
    struct Stats {
        int drawCalls = 0;
        int meshDraws = 0;  // one call per opaque or transparent mesh
        int quadRuns = 0;   // sprite, line and particle runs (the sky counts as one)
        int interfaceDraws = 0;
        long triangles = 0;
        int meshUploads = 0;                        // meshes sent to the GPU (new or changed)
        int textureUploads = 0;                     // pictures sent to the GPU (new or changed)
        int viewportWidth = 0, viewportHeight = 0;  // pixels drawn into
        int sceneWidth = 0, sceneHeight = 0;        // the 3D scene's, at its render scale
        // The pixels each part of the frame drew (those that passed the
        // depth test), counted only while SetCountPixels is on: where a
        // software rasteriser's time goes.
        long skyPixels = 0, opaquePixels = 0, transparentPixels = 0, interfacePixels = 0;
    };

    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    // Draws one frame of `world` into the current framebuffer, sized as the
    // world's Screen says.
    virtual void Render(World& world) = 0;
    // The last frame's pixels, rows from the top; empty when nothing is drawn.
    virtual Image ReadPixels() = 0;
    const Stats& stats() const { return stats_; }
    // Counts the pixels of each part of the frame into the stats; a frame
    // that counts waits for each part to be drawn, so it is for measuring
    // only (the benches count one frame after the timed ones).
    void SetCountPixels(bool on) { countPixels_ = on; }

    // Writes the last frame as a PNG file; false, with a log line, when
    // there is no picture or the file cannot be written.
    bool SaveScreenshot(const std::string& path);

  protected:
    Stats stats_;
    bool countPixels_ = false;
};

}  // namespace pw
