/*
 * Turns an object name into a point where a press would reach that widget. Each active object of
 * the name has its centre computed from its layout frame and then tested with the same Raycast
 * that the interface offers for hit queries. The candidates that pass are ranked by the draw
 * position of the element hit, and the winner is returned in viewport fractions.
 */
#include "platform/ui/widget_lookup.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_system.hpp"

namespace pw {
namespace {

bool IsAtOrBelow(const SceneObject* object, const SceneObject& ancestor) {
    for (const SceneObject* o = object; o != nullptr; o = o->parentObject()) {
        if (o == &ancestor) return true;
    }
    return false;
}

// The tap at the widget's centre reaches the widget, not something over it.
bool HitBelongsTo(const SceneObject& hit, const SceneObject& widget) {
    // A hit on a sibling or an unrelated panel fails both tests, even when it shares a parent with
    // the widget.
    return IsAtOrBelow(&hit, widget) || IsAtOrBelow(&widget, hit);
}

}  // namespace

std::optional<ViewportPoint> WidgetPressPoint(World& world, std::string_view name,
                                              std::string* problem) {
    const auto fail = [&](const std::string& why) -> std::optional<ViewportPoint> {
        if (problem != nullptr) *problem = why;
        return std::nullopt;
    };
    const Screen& screen = world.Service<Screen>();
    // The centre is divided by these sizes at the end, so they must be positive.
    if (screen.width <= 0 || screen.height <= 0) return fail("the screen has no size");
    const UiSystem* ui = world.FindService<UiSystem>();

    std::vector<SceneObject*> drawOrder;
    // Taken once, before the loop, so all candidates are ranked against the same list.
    if (ui) drawOrder = ui->ElementsInDrawOrder();
    const auto drawIndex = [&](const SceneObject* object) {
        return std::find(drawOrder.begin(), drawOrder.end(), object) - drawOrder.begin();
    };

    int active = 0;
    std::optional<ViewportPoint> best;
    long bestIndex = -1;
    for (const auto& object : world.objects()) {
        if (object->name() != name || !object->activeInHierarchy() || object->pendingRemoval())
            continue;
        // Counted before the visibility tests, so the final message can tell a missing name from a
        // widget that is there but cannot be pressed.
        ++active;
        if (!ui) continue;
        const ElementFrame frame = UiLayout::FrameOf(*object);
        if (!frame.visible || frame.localRect.width <= 0 || frame.localRect.height <= 0) continue;
        const Rect2D& r = frame.localRect;
        const Vector2 centre = frame.toScreen.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        if (centre.x < 0 || centre.y < 0 || centre.x > screen.width || centre.y > screen.height)
            continue;
        const Ref<SceneObject> hit = ui->Raycast(centre);
        if (!hit || !HitBelongsTo(*hit, *object)) continue;
        const long index = static_cast<long>(drawIndex(hit.get()));
        // Starting from -1 lets index 0 win. On a tie the object met first stays.
        if (index > bestIndex) {
            bestIndex = index;
            // On a 1280x720 screen a centre of (640, 180) becomes (0.5, 0.25).
            best = ViewportPoint{centre.x / static_cast<float>(screen.width),
                                 centre.y / static_cast<float>(screen.height)};
        }
    }
    if (best) return best;
    if (active == 0) return fail("no active object of that name");
    return fail("no object of that name is a visible, uncovered interface widget (" +
                std::to_string(active) + " active)");
}

}  // namespace pw
