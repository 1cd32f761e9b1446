#pragma once
// Keeps a whole 1920 x 1080 layout on screen at any window shape: the canvas
// follows the screen's width on screens narrower than the layout and its
// height on wider ones, so nothing anchored to an edge is cut off or
// overlaps the middle.

#include "platform/core/component.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace scenes {

class FitCanvas : public pw::Component {
  protected:
    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }

  private:
    void Fit() {
        pw::Canvas* canvas = gameObject().GetComponent<pw::Canvas>().get();
        if (!canvas) return;
        const float layout = canvas->referenceResolution.x / canvas->referenceResolution.y;
        canvas->matchWidthOrHeight = world().Service<pw::Screen>().aspect() < layout ? 0.0f : 1.0f;
    }
};

}  // namespace scenes
