#pragma once
// Keeps a whole 1920 x 1080 layout on screen at any window shape: the canvas
// follows the screen's width on screens narrower than the layout and its
// height on wider ones, so nothing anchored to an edge is cut off or
// overlaps the middle.
//
// It also draws the interface at the player's interface scale, as far as
// the layout still fits: a layout needs `layoutSize` reference units, so a
// scale that would leave the canvas smaller than that is capped at the
// largest one that does not (the game's screens fill the whole 1920 x 1080,
// so they can be drawn smaller than usual but not larger).

#include <algorithm>

#include "platform/core/access_settings.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace scenes {

class FitCanvas : public pw::Component {
  public:
    // The least the layout needs, reference units; none (0): the canvas's
    // reference resolution.
    pw::Vector2 layoutSize{};

    // The share of the usual size (1: usual) the interface is drawn at on a
    // screen of `screen` pixels, for a scale of `requestedPercent` and a
    // layout of `layout` units made for `reference`: the request within the
    // settings' range, capped where the layout would no longer fit.
    static float EffectiveScale(int requestedPercent, pw::Vector2 screen, pw::Vector2 reference,
                                pw::Vector2 layout) {
        const int percent = std::clamp(requestedPercent, pw::AccessSettings::kMinInterfaceScale,
                                       pw::AccessSettings::kMaxInterfaceScale);
        const float wanted = static_cast<float>(percent) / 100.0f;
        if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0 ||
            layout.x <= 0 || layout.y <= 0) {
            return wanted;
        }
        // The usual scale fits the reference whole: pixels per unit.
        const float usual = std::min(screen.x / reference.x, screen.y / reference.y);
        const float fits = std::min(screen.x / layout.x, screen.y / layout.y) / usual;
        return std::min(wanted, std::max(fits, 1.0f));
    }

    // The scale in force on this canvas now.
    float effectiveScale() const { return effective_; }

  protected:
    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }

  private:
    void Fit() {
        pw::Canvas* canvas = gameObject().GetComponent<pw::Canvas>().get();
        if (!canvas) return;
        const pw::Screen& screen = world().Service<pw::Screen>();
        const float layout = canvas->referenceResolution.x / canvas->referenceResolution.y;
        canvas->matchWidthOrHeight = screen.aspect() < layout ? 0.0f : 1.0f;
        const pw::Vector2 needs =
            layoutSize.x > 0 && layoutSize.y > 0 ? layoutSize : canvas->referenceResolution;
        effective_ =
            EffectiveScale(world().Service<pw::AccessSettings>().interfaceScale,
                           {static_cast<float>(screen.width), static_cast<float>(screen.height)},
                           canvas->referenceResolution, needs);
        canvas->scaleMultiplier = effective_;
    }

    float effective_ = 1.0f;
};

}  // namespace scenes
