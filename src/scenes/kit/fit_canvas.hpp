#pragma once
// Keeps a whole 1920 x 1080 layout on screen at any window shape: the canvas
// follows the screen's width on screens narrower than the layout and its
// height on wider ones, so nothing anchored to an edge is cut off or
// overlaps the middle.
//
// It also draws the interface at the player's interface scale, as far as
// the layout still fits. A layout needs `layoutSize` reference units, so a
// scale that would leave the canvas smaller than that is capped at the
// largest one that does not; the game's screens fill the whole 1920 x 1080,
// so as a whole they can be drawn smaller than usual but not larger. A
// dialog — a panel's "Box" in the middle of the screen, over what it
// covers — has room to grow, and grows on its own up to the scale asked
// for, as far as it still fits the window with a margin.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pw {
class RectTransform;
}

namespace scenes {

class FitCanvas : public pw::Component {
  public:
    // The name a dialog's box carries.
    static constexpr const char* kDialogBox = "Box";
    // Reference units kept free between a grown dialog and the window's edge.
    static constexpr float kDialogMargin = 24.0f;

    // The least the layout needs, reference units; none (0): the canvas's
    // reference resolution.
    pw::Vector2 layoutSize{};

    // The share of the usual size (1: usual) the interface is drawn at on a
    // screen of `screen` pixels, for a scale of `requestedPercent` and a
    // layout of `layout` units made for `reference`: the request within the
    // settings' range, capped where the layout would no longer fit.
    static float EffectiveScale(int requestedPercent, pw::Vector2 screen, pw::Vector2 reference,
                                pw::Vector2 layout);

    // The scale in force on this canvas now, and the share of the usual
    // size its dialogs are drawn at (the smallest of them: the window may
    // hold one larger than another).
    float effectiveScale() const { return effective_; }
    float dialogScale() const { return dialog_; }

  protected:
    void OnStart() override;
    void OnFrame() override { Fit(); }

  private:
    void Fit();
    void FindDialogs();

    float effective_ = 1.0f;
    float dialog_ = 1.0f;
    std::vector<pw::Ref<pw::RectTransform>> dialogs_;
};

}  // namespace scenes
