/*
 * Keeps the registered canvases, flattens them on demand into one bottom-first list of graphics
 * with their frames, and runs both pointer routing and drawing from that list. Collect rebuilds it
 * for every query, and since hit tests search it from the back while drawing runs from the front,
 * both agree on what lies on top. The first Register ties the system to its world by installing
 * the callbacks through which typing, the interface query and the draw list builder are served.
 * Hover, press and selection are kept between frames as Refs and resolved again before use,
 * because a hook may disable or remove what they point at.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/texture_store.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_event.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/text_input_events.hpp"
#include "platform/ui/ui_draw_context.hpp"
#include "platform/ui/ui_layout.hpp"

namespace pw {

namespace {

// A drawing pass is repeated when the glyph atlas grew or was emptied while
// it ran (earlier quads point at stale places); the repeat finds every glyph
// already there, so this many passes is always enough in practice.
constexpr int kMaxDrawPasses = 3;

// An object with its removal pending counts as gone at once, so it is neither drawn nor hit while
// it waits.
bool Usable(const SceneObject& object) {
    return object.activeInHierarchy() && !object.pendingRemoval();
}

// For callers that start from a component. CollectTree asks only isActiveAndEnabled, since its
// objects have already passed Usable.
bool Live(const Component& component) {
    return component.isActiveAndEnabled() && Usable(component.gameObject());
}

// A canvas below another canvas that is drawn on its own.
Canvas* SortedCanvasOn(const SceneObject& object) {
    // A sorted canvas that is disabled does not count, so its elements are walked as part of the
    // canvas above it.
    for (const auto& c : object.components()) {
        auto* canvas = dynamic_cast<Canvas*>(c.get());
        if (canvas && canvas->overrideSorting && Live(*canvas)) return canvas;
    }
    return nullptr;
}

}  // namespace

// ---- Canvases -------------------------------------------------------------------

void UiSystem::Attach(World& world) {
    // Runs on every Register, but only the first world is taken and the callbacks are installed
    // once.
    if (world_) return;
    world_ = &world;
    // Typed text and key presses go to the focused input field first.
    world.input().SetTypingSink([&world](const InputEvent& event, const Input& input) {
        return world.Service<TextInputEvents>().Offer(event, input);
    });
    // The callbacks live inside the world, so they hold the system weakly and do not keep it
    // alive. The weak pointer is already expired when no shared_ptr owns this object.
    std::weak_ptr<UiSystem> weak = weak_from_this();
    if (weak.expired()) {
        // Not owned by the world (a test's own instance): answer directly.
        world.input().SetInterfaceQuery([this](ViewportPoint p) { return IsPointerOver(p); });
        // Both callbacks in this branch hold a bare `this`, so such an instance must outlive the
        // world's last call to them.
        world.Service<DrawList2D>().SetBuilder([this] { BuildDrawList(); });
        return;
    }
    world.Service<DrawList2D>().SetBuilder([weak] {
        if (auto system = weak.lock()) system->BuildDrawList();
    });
    world.input().SetInterfaceQuery([weak](ViewportPoint p) {
        auto system = weak.lock();
        // Once the system is gone the pointer counts as being over nothing.
        return system && system->IsPointerOver(p);
    });
}

void UiSystem::Register(Canvas& canvas) {
    Attach(canvas.world());
    // The number is given once and survives disabling. If A got 0 and B got 1, switching A off and
    // on keeps it below B at equal sortingOrder.
    if (canvas.registrationOrder_ < 0) canvas.registrationOrder_ = nextRegistration_++;
    for (const auto& known : canvases_) {
        if (known.get() == &canvas) return;
    }
    canvases_.push_back(canvas.self<Canvas>());
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.empty() || c.get() == &canvas; });
    // The leaving canvas is already off the list, so it cannot count as live here even if it still
    // reports itself enabled.
    const bool anyLive = std::any_of(canvases_.begin(), canvases_.end(),
                                     [](const Ref<Canvas>& c) { return c && Live(*c); });
    // With no canvas left nobody would clear last frame's geometry.
    if (!anyLive && world_) world_->Service<DrawList2D>().Clear();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !Live(*c)) continue;
        // A nested canvas without overrideSorting is left out because the walk from the canvas
        // above reaches its elements. One with it is a root here and is skipped by CollectTree, so
        // its elements are collected once.
        if (c->overrideSorting || UiLayout::RootCanvasOf(c->gameObject()) == c) roots.push_back(c);
    }
    // Registration order settles ties: sorting orders 0, 5, 0 registered in that sequence come out
    // first, third, second.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->registrationOrder() < b->registrationOrder();
    });
    return roots;
}

// ---- Walking the elements -----------------------------------------------------------

std::vector<UiSystem::Item> UiSystem::Collect() const {
    std::vector<Item> items;
    for (Canvas* canvas : RootCanvases()) {
        const ElementFrame frame = UiLayout::FrameOf(canvas->gameObject());
        if (frame.visible) CollectTree(canvas->gameObject(), frame, items);
    }
    return items;
}

void UiSystem::CollectTree(SceneObject& object, const ElementFrame& frame,
                           std::vector<Item>& items) const {
    // An object's own graphics go in before its children's, so children are drawn over their
    // parent and are hit first.
    for (const auto& c : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (graphic && graphic->isActiveAndEnabled()) items.push_back({&object, graphic, frame});
    }
    for (SceneObject* child : object.childObjects()) {
        if (!Usable(*child) || SortedCanvasOn(*child)) continue;
        const ElementFrame childFrame = UiLayout::ChildFrame(frame, *child);
        // An invisible frame drops the whole subtree, not just this child.
        if (childFrame.visible) CollectTree(*child, childFrame, items);
    }
}

SceneObject* UiSystem::HitIn(const std::vector<Item>& items, Vector2 screen) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        // The point is taken back into the element's local units, so a turned or scaled element is
        // tested in its own upright rectangle.
        const Vector2 local = it->frame.toScreen.Inverse().Apply(screen);
        if (it->graphic->HitTest(local, it->frame)) return it->object;
    }
    return nullptr;
}

Vector2 UiSystem::ToScreen(ViewportPoint p) const {
    if (!world_) return {};
    const Screen& screen = world_->Service<Screen>();
    // The viewport point is a fraction of the screen: x = 0.25 on a screen 1920 wide gives 480.
    return {p.x * screen.width, p.y * screen.height};
}

Ref<SceneObject> UiSystem::Raycast(Vector2 screenPixels) const {
    SceneObject* hit = HitIn(Collect(), screenPixels);
    return hit ? hit->self() : Ref<SceneObject>();
}

std::vector<SceneObject*> UiSystem::ElementsInDrawOrder() const {
    std::vector<SceneObject*> objects;
    for (const Item& item : Collect()) {
        // CollectTree adds an object's graphics one after another, so comparing with the last
        // entry is enough to remove repeats.
        if (objects.empty() || objects.back() != item.object) objects.push_back(item.object);
    }
    return objects;
}

bool UiSystem::IsPointerOver(ViewportPoint point) const {
    return world_ && HitIn(Collect(), ToScreen(point)) != nullptr;
}

// ---- Pointer --------------------------------------------------------------------

Component* UiSystem::HandlerFor(SceneObject* object) {
    for (SceneObject* o = object; o != nullptr; o = o->parentObject()) {
        for (const auto& c : o->components()) {
            if (Live(*c) && dynamic_cast<PointerHandler*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

PointerHandler* UiSystem::AsHandler(const Ref<Component>& component) {
    Component* c = component.get();
    return c && Live(*c) ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

void UiSystem::SetSelected(const Ref<SceneObject>& object) {
    if (selected_ == object) return;
    // The new selection is stored before any hook runs, so a hook that reads selected() sees the
    // new element.
    const Ref<SceneObject> previous = std::exchange(selected_, object);
    auto tell = [](const Ref<SceneObject>& target, bool select) {
        SceneObject* o = target.get();
        if (!o) return;
        for (const auto& c : o->components()) {
            if (!Live(*c)) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
                select ? h->OnSelect() : h->OnDeselect();
        }
    };
    tell(previous, false);
    tell(selected_, true);
}

void UiSystem::UpdateHover(SceneObject* hit, const PointerEvent& event) {
    hovered_ = hit ? hit->self() : Ref<SceneObject>();
    // Every handler from the target up, as the pointer is over all of them.
    std::vector<Ref<Component>> chain;
    for (SceneObject* o = hit; o != nullptr; o = o->parentObject()) {
        for (const auto& c : o->components()) {
            if (Live(*c) && dynamic_cast<PointerHandler*>(c.get())) chain.emplace_back(c);
        }
    }
    auto contains = [](const std::vector<Ref<Component>>& list, const Ref<Component>& c) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Ref<Component>& x) { return x.get() == c.get(); });
    };
    // Only the difference between the two chains is told, exits before enters. Moving between two
    // buttons on one panel exits the first and enters the second, while a handler on the panel
    // hears nothing.
    const std::vector<Ref<Component>> previous = std::exchange(hoverChain_, chain);
    for (const auto& old : previous) {
        if (PointerHandler* h = AsHandler(old); h && !contains(chain, old)) h->OnPointerExit(event);
    }
    for (const auto& now : chain) {
        if (PointerHandler* h = AsHandler(now); h && !contains(previous, now))
            h->OnPointerEnter(event);
    }
}

void UiSystem::Press(SceneObject* hit, PointerEvent event) {
    pressing_ = true;
    pressPosition_ = event.position;
    event.pressPosition = event.position;
    Component* handler = HandlerFor(hit);
    pressHandler_ = handler ? handler->self<Component>() : Ref<Component>();
    // Pressing a label inside a button selects the button, because the handler's object is
    // preferred to the object hit.
    SceneObject* chosen = handler ? &handler->gameObject() : hit;
    SetSelected(chosen ? chosen->self() : Ref<SceneObject>());
    // Resolved again through the Ref, since the selection hooks just run may have disabled or
    // removed the handler.
    if (PointerHandler* h = AsHandler(pressHandler_)) h->OnPointerDown(event);
}

void UiSystem::Release(SceneObject* hit, PointerEvent event) {
    pressing_ = false;
    event.pressPosition = pressPosition_;
    const Ref<Component> pressed = std::exchange(pressHandler_, {});
    PointerHandler* h = AsHandler(pressed);
    if (!h) return;
    h->OnPointerUp(event);
    // The up hook may have changed what is under the pointer; the click
    // belongs to the element the release happened over.
    if (AsHandler(pressed) && HandlerFor(hit) == pressed.get()) h->OnPointerClick(event);
}

void UiSystem::RoutePointer() {
    if (!world_) return;
    const long frame = world_->time().frameCount;
    // routedFrame_ starts at -2, so frame 0 is not mistaken for one already routed.
    if (routedFrame_ == frame) return;
    routedFrame_ = frame;

    const Input& input = world_->input();
    const Vector2 position = ToScreen(input.PointerPosition());
    SceneObject* hit = HitIn(Collect(), position);
    PointerEvent event{position, pressPosition_, position - lastPosition_,
                       hit ? hit->self() : Ref<SceneObject>()};
    lastPosition_ = position;
    // Hover is updated before the buttons are looked at, so a handler gets its enter before a
    // press arriving in the same frame.
    UpdateHover(hit, event);

    const bool down = input.PointerWentDown(), up = input.PointerWentUp();
    // Both in one frame: a release then a new press while still held, or
    // else a quick tap (press, then release).
    if (down && up && input.PointerHeld()) {
        if (pressing_) Release(hit, event);
        Press(hit, event);
        return;
    }
    if (down) Press(hit, event);
    if (pressing_ && event.delta != Vector2{}) {
        // The event was filled in before Press could record a new position, so the field is
        // refreshed. The drag goes to the pressed handler wherever the pointer is now.
        event.pressPosition = pressPosition_;
        if (PointerHandler* h = AsHandler(pressHandler_)) h->OnDrag(event);
    }
    // Comes after the drag, so the handler has the final movement before its up hook. A release
    // with no press recorded is ignored.
    if (up && pressing_) Release(hit, event);
}

// ---- Drawing --------------------------------------------------------------------

void UiSystem::MarkDrawListStale() {
    if (world_) world_->Service<DrawList2D>().MarkStale();
}

void UiSystem::BuildDrawList() {
    if (!world_) return;
    DrawList2D& list = world_->Service<DrawList2D>();
    TextureStore& textures = world_->Service<TextureStore>();
    const std::vector<Item> items = Collect();
    UiDrawContext context(list, textures, fonts_, world_->time().unscaledTime);
    for (int pass = 0; pass < kMaxDrawPasses; ++pass) {
        // Read before the pass and compared after it. If a new glyph moves it from 4 to 5, the
        // list is cleared and refilled, and the next pass, starting and ending at 5, stops the
        // loop.
        const std::uint64_t revision = fonts_.atlas().revision();
        list.Clear();
        for (const Item& item : items)
            item.graphic->Populate(context, item.frame);
        // Drawn after all the canvases' graphics, so it lands on top of them, and inside the loop,
        // so a repeated pass restores it after the clear.
        world_->Service<FocusManager>().Draw(context, *this);
        if (fonts_.atlas().revision() == revision) break;
    }
    // What the interface's own opaque faces hide is not drawn.
    const Screen& screen = world_->Service<Screen>();
    list.HideCovered(
        {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)});
    // The atlas is sent once, after the last pass, when it holds the glyphs that the passes added.
    fonts_.Upload(textures);
}

}  // namespace pw
