#pragma once
// The root of an interface: every scene object below it with a Graphic is
// drawn over the 3D scene, in hierarchy order (later siblings on top).
//
// The canvas scales with the screen from a reference resolution: one
// reference unit is `scaleFactor()` pixels, so a layout made for 1920 x 1080
// keeps its proportions on any screen. Canvases draw in `sortingOrder`
// (higher on top; equal orders in the order they were first enabled).
//
// A canvas below another canvas is an ordinary part of the outer one, laid
// out and drawn with it, unless `overrideSorting` is set: then it is laid out
// by its parent but drawn on its own at its `sortingOrder`.
//
// The live canvases also drive the UiSystem: the first one to get its frame
// hook routes the pointer, the first one to get its after-frame hook fills
// the draw list.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace pw {

class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    int sortingOrder = 0;
    bool overrideSorting = false;
    // The screen size, in pixels, the layout was made for.
    Vector2 referenceResolution{kReferenceWidth, kReferenceHeight};
    // 0 follows the screen's width, 1 its height; between the two the scale
    // is interpolated in log space (0.5: their geometric mean).
    float matchWidthOrHeight = 0.5f;
    // A share of the size the match above gives (1: that size, 2: twice
    // as big), for players who want the interface larger or smaller.
    float scaleMultiplier = 1.0f;

    // Pixels per reference unit on a screen of `screenSize` pixels.
    float ScaleFactorFor(Vector2 screenSize) const;
    // The same on the world's screen.
    float scaleFactor() const;
    // The canvas's size in reference units (a root canvas covers the screen).
    Vector2 size() const;

    // Stable order of canvases that share a sorting order.
    long registrationOrder() const { return registrationOrder_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;

  private:
    friend class UiSystem;
    long registrationOrder_ = -1;
};

}  // namespace pw
