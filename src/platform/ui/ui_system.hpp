#pragma once
// The interface's world service (`world.Service<pw::UiSystem>()`): it knows
// every live canvas, routes the pointer to interface elements, and fills the
// frame's DrawList2D.
//
// Each frame, driven by the canvases' own hooks:
//   - frame phase (the first live canvas's frame hook): the pointer. A press
//     goes to the topmost raycast target under the pointer, across canvases
//     by sorting order and then hierarchy order, and from there to the
//     nearest PointerHandler on it or above it; drags and the release go to
//     that same handler; the click only when the release is over it too.
//     The press also changes the selected element.
//   - after-frame phase (every live canvas's after-frame hook): the draw
//     list is marked stale. When the renderer is about to draw it, it is
//     cleared and refilled with every canvas's geometry, bottom canvas
//     first, and the glyph atlas is sent to the TextureStore; so it shows
//     every change of the frame's hooks, and nothing is built when nothing
//     is drawn.
//
// It also answers the game's "is the pointer over the interface?" question
// (installed into world.input()), true over any raycast target of a live
// canvas.

#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/input/input_event.hpp"
#include "platform/ui/element_frame.hpp"
#include "platform/ui/font_library.hpp"

namespace pw {

class Canvas;
class Component;
class Graphic;
class PointerHandler;
class SceneObject;
class World;
struct PointerEvent;

class UiSystem : public std::enable_shared_from_this<UiSystem> {
  public:
    UiSystem() = default;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // ---- Canvases (their enable and disable hooks) ---------------------------
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Canvases drawn on their own, bottom first.
    std::vector<Canvas*> RootCanvases() const;

    // ---- Per frame -----------------------------------------------------------
    // The pointer pass; runs once a frame, later calls in that frame do nothing.
    void RoutePointer();
    // Asks for the draw list to be built before it is next drawn.
    void MarkDrawListStale();
    // Clears and refills the world's DrawList2D now.
    void BuildDrawList();

    // ---- Queries -------------------------------------------------------------
    // The topmost raycast target under a screen point (pixels), or empty.
    Ref<SceneObject> Raycast(Vector2 screenPixels) const;
    bool IsPointerOver(ViewportPoint point) const;
    // Every object with a live graphic on a live canvas, in drawing order
    // (bottom first; an object with two graphics once): what Raycast
    // searches from the top down.
    std::vector<SceneObject*> ElementsInDrawOrder() const;
    // The element last pressed (the object of the handler that took the
    // press, else the target hit); a press on nothing clears it.
    Ref<SceneObject> selected() const { return selected_; }
    void SetSelected(const Ref<SceneObject>& object);
    // The target under the pointer at the last pointer pass.
    Ref<SceneObject> hovered() const { return hovered_; }

    FontLibrary& fonts() { return fonts_; }

  private:
    struct Item {
        SceneObject* object;
        Graphic* graphic;
        ElementFrame frame;
    };

    void Attach(World& world);
    std::vector<Item> Collect() const;
    void CollectTree(SceneObject& object, const ElementFrame& frame,
                     std::vector<Item>& items) const;
    static SceneObject* HitIn(const std::vector<Item>& items, Vector2 screenPixels);
    Vector2 ToScreen(ViewportPoint point) const;
    // The nearest live PointerHandler on the object or above it.
    static Component* HandlerFor(SceneObject* object);
    static PointerHandler* AsHandler(const Ref<Component>& component);
    void UpdateHover(SceneObject* hit, const PointerEvent& event);
    void Press(SceneObject* hit, PointerEvent event);
    void Release(SceneObject* hit, PointerEvent event);

    World* world_ = nullptr;
    std::vector<Ref<Canvas>> canvases_;
    long nextRegistration_ = 0;
    long routedFrame_ = -2;

    Ref<SceneObject> selected_;
    Ref<SceneObject> hovered_;
    std::vector<Ref<Component>> hoverChain_;
    Ref<Component> pressHandler_;
    bool pressing_ = false;
    Vector2 pressPosition_{};
    Vector2 lastPosition_{};

    FontLibrary fonts_;
};

}  // namespace pw
