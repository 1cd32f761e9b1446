#pragma once
// Lays interface elements out from their canvas down: anchors, pivots and
// sizes of RectTransforms, and the scale and turn of each object's Transform
// about its pivot. Everything is computed on demand from the current fields,
// so a query made mid-frame, after a change, is already up to date.

#include "platform/core/math.hpp"
#include "platform/ui/element_frame.hpp"

namespace pw {

class Canvas;
class SceneObject;

class UiLayout {
  public:
    // The frame of a root canvas on a screen of `screenSize` pixels.
    static ElementFrame RootFrame(const Canvas& canvas, Vector2 screenSize);
    // The frame of `child`, laid out inside `parent`. An object without a
    // RectTransform fills its parent.
    static ElementFrame ChildFrame(const ElementFrame& parent, const SceneObject& child);
    // The frame of any object: walks up to the outermost live canvas above it
    // (or on it). Not visible, with no canvas, when there is none.
    static ElementFrame FrameOf(const SceneObject& object);
    // The outermost live canvas on the object or above it, or null.
    static Canvas* RootCanvasOf(const SceneObject& object);
    // The screen in pixels, from the world's Screen service.
    static Vector2 ScreenSize(const SceneObject& anyObject);
};

}  // namespace pw
