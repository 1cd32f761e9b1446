#pragma once
// Places the side view's pivot and the side view's height for the level in
// play, once, before the player first switches to it. The camera keeps the
// pivot at its left edge and zooms so the loaded stone sits at 1/1.15 of
// its width; so the nearer the pivot stands to the targets, the closer the
// picture. The pivot goes just past the farthest mesh of the field (the
// targets and what carries them, a cart's rails included), leaving a strip
// of `leftMargin` of the view's width; the side view's height is chosen so
// that the ground sits `groundLine` of the way up from the view's bottom
// edge (above the interface along the bottom) at the zoom the stone will
// ask for.
//
// From then on, while the side view shows, the camera's height follows its
// zoom so the ground stays on that line whatever size the view eases to:
// for the next stone, and after the window changes shape, which also asks
// the camera to fit the loaded stone again (a narrower window would
// otherwise leave the sling outside the view). The height is a function of
// the zoom alone, so a run at a fixed window size frames the same each time.

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

class AdaptiveCamera;

namespace scenes {

class SideViewFraming : public pw::Component {
  public:
    static constexpr float kDefaultLeftMargin = 0.08f;
    static constexpr float kDefaultGroundLine = 0.22f;

    pw::Ref<AdaptiveCamera> camera;
    // The root of the level's targets, asked for on the first frame (the
    // level builds them at its start); none leaves the pivot where it is.
    std::function<pw::SceneObject*()> field;
    float groundY = 0.0f;
    float leftMargin = kDefaultLeftMargin;
    float groundLine = kDefaultGroundLine;

    bool placed() const { return placed_; }

  protected:
    void OnAfterFrame() override;

  private:
    void Place(AdaptiveCamera& eye);
    void Follow(AdaptiveCamera& eye);
    bool placed_ = false;
    float aspect_ = 0.0f;  // the window's shape the view was last fitted to
};

}  // namespace scenes
