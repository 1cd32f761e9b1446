#pragma once
// The OpenGL 3.3 core renderer. It draws into whatever context is current
// (the window layer makes one), and must be created and destroyed while
// that context is current.
//
// Per frame it keeps GPU work to what the frame needs: meshes live in GPU
// buffers uploaded once per mesh version, pictures once per texture
// version; sprites, lines, particles and the sky go up as one vertex
// upload per camera, the interface as one upload, and nothing else is
// created or queried while drawing.

#include <memory>

#include "platform/render/renderer.hpp"

namespace pw {

class GlRenderer : public Renderer {
  public:
    // Null, with a log line, when the current context is not OpenGL 3.3 or
    // later (or there is none) or the shaders do not build.
    static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer() override;

    void Render(World& world) override;
    Image ReadPixels() override;

  private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace pw
