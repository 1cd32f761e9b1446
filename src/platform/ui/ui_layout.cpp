/*
 * Finds where an element sits by composing one frame per level: RootFrame starts from the screen
 * size and the canvas scale, and ChildFrame places a child inside its parent's local rectangle.
 * FrameOf climbs to the outermost live canvas, then applies ChildFrame back down the chain it
 * recorded. Each localRect has its origin at the element's own pivot, so toScreen carries the
 * pivot's position as well as scale and rotation.
 */
#include "platform/ui/ui_layout.hpp"

#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace pw {

namespace {

Canvas* LiveCanvasOn(const SceneObject& object) {
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get())) return canvas;
    }
    return nullptr;
}

}  // namespace

Vector2 UiLayout::ScreenSize(const SceneObject& anyObject) {
    const Screen& screen = anyObject.world().Service<Screen>();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

ElementFrame UiLayout::RootFrame(const Canvas& canvas, Vector2 screenSize) {
    const float scale = canvas.ScaleFactorFor(screenSize);
    const Vector2 size = screenSize / scale;
    Vector2 pivot{0.5f, 0.5f};
    if (auto rt = canvas.gameObject().GetComponent<RectTransform>()) pivot = rt->pivot;

    ElementFrame frame;
    frame.canvasScale = scale;
    frame.canvas = &canvas;
    frame.visible = true;
    frame.parentRect = {0, 0, size.x, size.y};
    // With 1600 pixels at scale 2 and pivot 0.5, the rectangle is 800 units wide and spans -400 to
    // 400, and toScreen moves x = 0 to pixel 800.
    frame.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    frame.toScreen = Affine2D::Translation({pivot.x * screenSize.x, pivot.y * screenSize.y}) *
                     Affine2D::Scale({scale, scale});
    return frame;
}

ElementFrame UiLayout::ChildFrame(const ElementFrame& parent, const SceneObject& child) {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, position{}, sizeDelta{};
    if (auto rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        position = rt->anchoredPosition;
        sizeDelta = rt->sizeDelta;
    }
    const Rect2D& p = parent.localRect;
    const Vector2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vector2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // sizeDelta is added to the span between the anchors: in a parent 400 wide, anchors 0 and 1
    // with -20 give 380, while both anchors at 0.5 with 100 give 100.
    const Vector2 size = (hi - lo) + sizeDelta;
    const Vector2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + position.x,
                          lo.y + (hi.y - lo.y) * pivot.y + position.y};

    ElementFrame frame;
    frame.canvasScale = parent.canvasScale;
    frame.canvas = parent.canvas;
    // The same box in the parent's units, before the object's own scale and rotation.
    frame.parentRect = {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
    frame.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    // The object's own scale and rotation turn it about its pivot. A turn
    // about x or y shows as the flattened shape an orthographic view sees.
    const Transform& t = child.transform();
    const Vector3 s = t.localScale();
    const Quaternion q = t.localRotation();
    // Only x and y of the turned axes are used below, so at scale 1 a turn of 60 degrees about y
    // halves the drawn width.
    const Vector3 xAxis = q * Vector3{s.x, 0, 0};
    const Vector3 yAxis = q * Vector3{0, s.y, 0};
    const Affine2D local = Affine2D::FromAxes({xAxis.x, xAxis.y}, {yAxis.x, yAxis.y}, pivotAt);
    frame.toScreen = parent.toScreen * local;
    // A zero scale makes the transform impossible to invert, and hit testing needs the inverse, so
    // such an element and everything below it count as not visible.
    frame.visible = parent.visible && frame.toScreen.invertible();
    return frame;
}

Canvas* UiLayout::RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->parentObject()) {
        // The climb goes on after a match, so a higher canvas replaces a nearer one.
        if (Canvas* c = LiveCanvasOn(*o)) root = c;
    }
    return root;
}

ElementFrame UiLayout::FrameOf(const SceneObject& object) {
    // The chain from the object up to the outermost canvas, then down again.
    std::vector<const SceneObject*> chain;
    std::size_t rootIndex = 0;
    const Canvas* root = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->parentObject()) {
        chain.push_back(o);
        if (const Canvas* c = LiveCanvasOn(*o)) {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root) return {};
    ElementFrame frame = RootFrame(*root, ScreenSize(object));
    // The entry at rootIndex is the canvas, which RootFrame already covers; the loop starts just
    // below it and ends at index 0, the queried object.
    for (std::size_t i = rootIndex; i-- > 0;)
        frame = ChildFrame(frame, *chain[i]);
    return frame;
}

}  // namespace pw
