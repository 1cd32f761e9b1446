/*
 * Derives the canvas's pixel scale from the screen size and ties its lifetime and frame hooks to
 * the world's shared UiSystem and FocusManager.
 */
#include "platform/ui/canvas.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_system.hpp"

namespace pw {

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    // Keeps zero or negative sizes out of the divisions and logarithms below; this fallback
    // ignores scaleMultiplier.
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0) {
        return 1.0f;
    }
    const float byWidth = std::log(screenSize.x / referenceResolution.x);
    const float byHeight = std::log(screenSize.y / referenceResolution.y);
    const float multiplier = scaleMultiplier > 0 ? scaleMultiplier : 1.0f;
    // At match 0.5, a 3840 x 1080 screen over 1920 x 1080 averages ln 2 and 0, giving about 1.41.
    return multiplier * std::exp(mathf::Lerp(byWidth, byHeight, matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(UiLayout::ScreenSize(gameObject()));
}

Vector2 Canvas::size() const {
    const Rect2D r = UiLayout::FrameOf(gameObject()).localRect;
    return {r.width, r.height};
}

void Canvas::OnEnable() {
    world().Service<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    world().Service<UiSystem>().Unregister(*this);
}

// Runs for each enabled canvas, so two canvases make both calls twice a frame.
void Canvas::OnFrame() {
    world().Service<UiSystem>().RoutePointer();
    world().Service<FocusManager>().Update(world());
}

void Canvas::OnAfterFrame() {
    world().Service<UiSystem>().MarkDrawListStale();
}

}  // namespace pw
