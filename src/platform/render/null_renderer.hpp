#pragma once
// The renderer of headless runs: draws nothing and has no pixels. Cameras,
// animators and particles still work, as they need no backend.

#include "platform/render/renderer.hpp"

namespace pw {

class NullRenderer : public Renderer {
  public:
    void Render(World& world) override;
    Image ReadPixels() override { return {}; }
};

}  // namespace pw
