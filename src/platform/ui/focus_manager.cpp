/*
 * Moves a keyboard and pad focus among the widgets of the open area and draws a ring around the
 * focused one. Update runs once a frame: it notes pointer use, lets FollowPanels match the stack
 * of levels to the open panel, then applies the frame's moves. Each level holds an area and its
 * focused widget, so closing a panel brings back the focus below it. The focus is tracked even
 * while hidden; shown_ decides whether it is drawn and whether a move acts or merely reveals it.
 */
#include "platform/ui/focus_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/element_bounds.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_draw_context.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_system.hpp"

namespace pw {
namespace {

// Areas remembered below the top one; older ones are forgotten.
constexpr std::size_t kMaxLevels = 16;

// An object counts as being below itself, and a null object gives false.
bool IsAtOrBelow(const SceneObject* object, const SceneObject& ancestor) {
    for (; object != nullptr; object = object->parentObject()) {
        if (object == &ancestor) return true;
    }
    return false;
}

// The widget's own parts (its label) and what it lies in (its panel) are
// not over it.
bool OnePartOfTheOther(const SceneObject& hit, const SceneObject& widget) {
    return IsAtOrBelow(&hit, widget) || IsAtOrBelow(&widget, hit);
}

bool Usable(const SceneObject& object) {
    return object.activeInHierarchy() && !object.pendingRemoval();
}

// Depth first, an object before its children, which fixes the order in which Step walks the
// widgets. An inactive object cuts off its whole subtree, while a widget that can't be used is
// merely passed over and its children are still searched.
void Gather(const SceneObject& object, const ScreenBox& screen, std::vector<Selectable*>& out) {
    if (!Usable(object)) return;
    for (const auto& c : object.components()) {
        auto* widget = dynamic_cast<Selectable*>(c.get());
        if (!widget || !widget->IsInteractable()) continue;
        const std::optional<ScreenBox> box = ElementScreenBox(object);
        // Only what a player can see on the screen.
        if (box && box->width() > 0 && box->height() > 0 && screen.Overlaps(*box)) {
            out.push_back(widget);
            // One widget per object is enough; a second would be another stop at the same place.
            break;
        }
    }
    for (const SceneObject* child : object.childObjects())
        Gather(*child, screen, out);
}

// Falls back to an empty box at the origin when the widget is no longer laid out.
ScreenBox BoxOf(const Selectable& widget) {
    return ElementScreenBox(widget.gameObject()).value_or(ScreenBox{});
}

}  // namespace

// Takes effect at the next FollowPanels; the levels are not touched here.
void FocusManager::SetBase(const Ref<SceneObject>& area, const Ref<Selectable>& first) {
    base_ = area;
    baseFirst_ = first;
}

// Can be null while an area is open, when it has no usable widget or the focused one is gone.
Selectable* FocusManager::focused() const {
    return levels_.empty() ? nullptr : levels_.back().focus.get();
}

FocusManager::Level FocusManager::CurrentArea(World& world) const {
    // A stacked panel takes precedence over the base area, which keeps the focus from leaving an
    // open panel for the widgets behind it.
    if (StackedPanel* top = world.Service<PanelStack>().Top()) {
        Ref<SceneObject> area = top->focusArea ? top->focusArea : top->gameObject().self();
        return {area, top->firstFocus};
    }
    if (SceneObject* base = base_.get(); base && Usable(*base)) return {base_, baseFirst_};
    // An empty area tells FollowPanels that there is nothing to focus.
    return {};
}

std::vector<Selectable*> FocusManager::Candidates(World& world) const {
    std::vector<Selectable*> widgets;
    const SceneObject* area = CurrentArea(world).area.get();
    if (!area) return widgets;
    const Screen& screen = world.Service<Screen>();
    const ScreenBox whole{0, 0, static_cast<float>(screen.width),
                          static_cast<float>(screen.height)};
    Gather(*area, whole, widgets);
    return widgets;
}

void FocusManager::Changed(World& world) {
    // The ring is part of the draw list, so a change to it appears once the list is rebuilt.
    world.Service<UiSystem>().MarkDrawListStale();
}

void FocusManager::SetFocus(World& world, Selectable* widget) {
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (level.focus.get() == widget) return;
    level.focus = widget ? widget->self<Selectable>() : Ref<Selectable>();
    // A hidden focus moves without a redraw or a log line, as nothing changes on screen.
    if (shown_) {
        Changed(world);
        if (widget) Log::Info("focus: " + widget->gameObject().name());
    }
}

// Brings levels_ in line with the area open now, then makes sure the top level's focus is a widget
// that can take it. Update calls it before applying moves, so these start from a valid widget.
void FocusManager::FollowPanels(World& world) {
    const Level current = CurrentArea(world);
    if (!current.area) {
        levels_.clear();
        return;
    }
    // Levels whose area no longer exists go first, so that neither the search nor the way back can
    // land on one.
    std::erase_if(levels_, [](const Level& l) { return l.area.empty(); });
    auto found = std::find_if(levels_.rbegin(), levels_.rend(),
                              [&](const Level& l) { return l.area == current.area; });
    if (found != levels_.rend()) {
        // Back to an area below (a panel closed): its widget is the opener.
        const auto keep = static_cast<std::size_t>(levels_.rend() - found);
        if (keep != levels_.size()) {
            levels_.resize(keep);
            if (shown_) Changed(world);
        }
    } else {
        // A new panel. The opener is the widget pressed last below, when the
        // pointer pressed it.
        if (!levels_.empty() && !pressedByKey_) {
            const Ref<SceneObject> selected = world.Service<UiSystem>().selected();
            if (SceneObject* s = selected.get()) {
                if (auto widget = s->GetComponent<Selectable>()) levels_.back().focus = widget;
            }
        }
        // Drops the oldest level, at the front, so the way back from the newer panels is kept.
        if (levels_.size() >= kMaxLevels) levels_.erase(levels_.begin());
        levels_.push_back(current);
        if (shown_) Changed(world);
    }
    // The focus stays on a widget that can take it.
    const std::vector<Selectable*> widgets = Candidates(world);
    Level& level = levels_.back();
    Selectable* now = level.focus.get();
    // A null focus is never among the candidates, so an empty level is given a widget here as
    // well.
    if (std::find(widgets.begin(), widgets.end(), now) == widgets.end()) {
        Selectable* next = nullptr;
        // seen means that x and y hold the centre of a widget focused here earlier. If that was at
        // (100, 200), a widget at (100, 240) replaces it before one at (160, 200): 1600 against
        // 3600 in squared distance.
        if (level.seen && !widgets.empty()) {
            // The focused widget went away: the nearest one takes its place.
            float best = std::numeric_limits<float>::max();
            for (Selectable* w : widgets) {
                const ScreenBox b = BoxOf(*w);
                const float dx = (b.left + b.right) / 2 - level.x;
                const float dy = (b.top + b.bottom) / 2 - level.y;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    next = w;
                }
            }
        } else {
            // Nothing has been focused here yet: the area's preferred widget if it can be used,
            // else the first in walking order.
            next = current.focus.get();
            if (std::find(widgets.begin(), widgets.end(), next) == widgets.end())
                next = widgets.empty() ? nullptr : widgets.front();
        }
        SetFocus(world, next);
        now = next;
    }
    // Noted every frame, because once the widget is gone its place can't be asked for. With no
    // widget the last known centre is kept.
    if (now) {
        const ScreenBox b = BoxOf(*now);
        level.seen = true;
        level.x = (b.left + b.right) / 2;
        level.y = (b.top + b.bottom) / 2;
    }
}

void FocusManager::Update(World& world) {
    const long frame = world.time().frameCount;
    // A second call in the same frame would apply the same key presses again.
    if (updatedFrame_ == frame) return;
    updatedFrame_ = frame;

    Input& input = world.input();
    // The pointer in use hides the focus.
    const ViewportPoint at = input.PointerPosition();
    // The first position ever read has nothing to be compared with and doesn't count as movement.
    const bool moved = pointerKnown_ && (at.x != pointerX_ || at.y != pointerY_);
    pointerKnown_ = true;
    pointerX_ = at.x;
    pointerY_ = at.y;
    // Cleared before FollowPanels runs, so a panel opened by this press gets its opener from the
    // pointer's selection.
    if (input.PointerWentDown()) pressedByKey_ = false;
    if ((moved || input.PointerWentDown()) && shown_) {
        shown_ = false;
        Changed(world);
    }

    FollowPanels(world);
    // No area open: the keys are the scene's (a match in play).
    if (levels_.empty()) return;
    const std::vector<Action> moves = FocusActionsThisFrame(world.actions(), input);
    if (moves.empty()) return;
    // Claimed before the moves are applied and also when a press merely reveals the focus, so that
    // nothing else acts on the same press.
    ClaimFocusKeys(input, world.actions().bindings());
    for (const Action move : moves)
        Apply(world, move);
}

void FocusManager::Apply(World& world, Action move) {
    // Relies on the focus actions coming last in the enum: whatever sorts before FocusNext is
    // ignored. levels_ is checked again because this can be reached with no area open.
    if (levels_.empty() || move < Action::FocusNext) return;
    // The first move, Press included, only shows where the focus is; otherwise a player could set
    // off a widget without having seen it marked.
    if (!shown_) {
        shown_ = true;
        Changed(world);
        if (const Selectable* widget = focused())
            Log::Info("focus: shown on " + widget->gameObject().name());
        return;
    }
    Move(world, move);
}

void FocusManager::Move(World& world, Action move) {
    Selectable* widget = focused();
    switch (move) {
        case Action::FocusNext:
            Step(world, 1);
            return;
        case Action::FocusPrev:
            Step(world, -1);
            return;
        case Action::Press:
            if (widget) Press(world, *widget);
            return;
        default:
            break;
    }
    // With no focused widget the cast gives null, and the arrow goes on to Spatial.
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
        // Along the slider its value moves; across, the focus.
        int sign = 0;
        switch (slider->direction) {
            case Slider::Direction::LeftToRight:
                sign = move == Action::FocusRight ? 1 : move == Action::FocusLeft ? -1 : 0;
                break;
            case Slider::Direction::RightToLeft:
                sign = move == Action::FocusLeft ? 1 : move == Action::FocusRight ? -1 : 0;
                break;
            case Slider::Direction::BottomToTop:
                sign = move == Action::FocusUp ? 1 : move == Action::FocusDown ? -1 : 0;
                break;
            case Slider::Direction::TopToBottom:
                sign = move == Action::FocusDown ? 1 : move == Action::FocusUp ? -1 : 0;
                break;
        }
        if (sign != 0) {
            // A tenth of the range, or 1 for whole numbers: on a slider from 0 to 50 at 20, one
            // press along it asks for 25.
            const float step =
                slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 10.0f;
            slider->SetValue(slider->value() + static_cast<float>(sign) * step);
            Changed(world);
            // Returns even at the end of the range, so an arrow along the slider never carries the
            // focus away.
            return;
        }
    }
    Spatial(world, move);
}

void FocusManager::Step(World& world, int by) {
    const std::vector<Selectable*> widgets = Candidates(world);
    if (widgets.empty()) return;
    const auto n = static_cast<long>(widgets.size());
    const auto at = std::find(widgets.begin(), widgets.end(), focused());
    // Without a current widget the start is chosen so that one step lands on an end: forwards -1 +
    // 1 gives the first, backwards 0 - 1 wraps to the last.
    long index = at == widgets.end() ? (by > 0 ? -1 : 0) : at - widgets.begin();
    // C++ keeps the sign in a remainder, so n is added before the second one: with 4 widgets,
    // going back from 0 gives -1, then 3.
    index = ((index + by) % n + n) % n;
    SetFocus(world, widgets[static_cast<std::size_t>(index)]);
}

// Picks the widget with the lowest score among those lying ahead in the arrow's direction,
// comparing the centres of their screen boxes. With none ahead the focus stays where it is.
void FocusManager::Spatial(World& world, Action move) {
    Selectable* from = focused();
    const std::vector<Selectable*> widgets = Candidates(world);
    if (!from) {
        if (!widgets.empty()) SetFocus(world, widgets.front());
        return;
    }
    const ScreenBox a = BoxOf(*from);
    const float ax = (a.left + a.right) / 2, ay = (a.top + a.bottom) / 2;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* w : widgets) {
        if (w == from) continue;
        const ScreenBox b = BoxOf(*w);
        const float bx = (b.left + b.right) / 2, by = (b.top + b.bottom) / 2;
        // How far ahead (screen y grows downwards) and how far aside the
        // centres lie.
        float ahead = 0, aside = 0;
        switch (move) {
            case Action::FocusUp:
                ahead = ay - by;
                aside = std::abs(bx - ax);
                break;
            case Action::FocusDown:
                ahead = by - ay;
                aside = std::abs(bx - ax);
                break;
            case Action::FocusLeft:
                ahead = ax - bx;
                aside = std::abs(by - ay);
                break;
            case Action::FocusRight:
                ahead = bx - ax;
                aside = std::abs(by - ay);
                break;
            default:
                return;
        }
        // Leaves out what lies behind or level with the focus; half a pixel absorbs rounding
        // between widgets in one row or column.
        if (ahead <= 0.5f) continue;
        // Straight ahead wins over nearer but aside.
        const float score = ahead + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    if (best) SetFocus(world, best);
}

void FocusManager::Press(World& world, Selectable& widget) {
    // Set before the widget acts: a panel it opens is noticed by a later FollowPanels, which must
    // then leave the opener's focus alone.
    pressedByKey_ = true;
    if (auto* button = dynamic_cast<Button*>(&widget)) {
        button->Click();
    } else if (auto* toggle = dynamic_cast<Toggle*>(&widget)) {
        toggle->SetIsOn(!toggle->isOn());
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(&widget)) {
        dropdown->isExpanded() ? dropdown->Hide() : dropdown->Show();
    } else if (auto* field = dynamic_cast<InputField*>(&widget)) {
        // Selected as a press would, then editing (an edit ended with Enter
        // leaves it selected).
        world.Service<UiSystem>().SetSelected(field->gameObject().self());
        if (!field->isFocused()) field->ActivateInputField();
    }
    // Requested for every kind of widget, since a press may change how it looks without moving the
    // focus.
    Changed(world);
}

void FocusManager::Draw(UiDrawContext& context, const UiSystem& ui) const {
    const Selectable* widget = focused();
    if (!shown_ || !widget || !widget->IsInteractable()) return;
    const ElementFrame frame = UiLayout::FrameOf(widget->gameObject());
    if (!frame.visible) return;
    const Rect2D r = frame.localRect;
    const Vector2 centre = frame.toScreen.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    // Whatever else lies on top at the widget's centre hides the ring, which would otherwise be
    // drawn across it. A ray that hits nothing doesn't.
    if (const Ref<SceneObject> hit = ui.Raycast(centre);
        hit && !OnePartOfTheOther(*hit, widget->gameObject()))
        return;
    // A light ring edged in dark outside it: it reads on the light buttons,
    // the dark panels and the sky alike.
    const auto ring = [&](float gap, float width, const Color& color) {
        const float left = r.x - gap - width, bottom = r.y - gap - width;
        const float across = r.width + 2 * (gap + width), up = r.height + 2 * gap;
        const Rect2D bars[] = {
            {left, bottom, across, width},                // below
            {left, r.y + r.height + gap, across, width},  // above
            {left, r.y - gap, width, up},                 // left
            {r.x + r.width + gap, r.y - gap, width, up},  // right
        };
        for (const Rect2D& bar : bars)
            context.AddRect(frame, bar, color, kWhiteTexture);
    };
    ring(kOutlineGap, kOutlineWidth, kOutlineColor);
    // Its gap is the first ring's gap plus width, so the dark edge starts exactly where the light
    // ring ends.
    ring(kOutlineGap + kOutlineWidth, kOutlineEdge, kOutlineEdgeColor);
}

}  // namespace pw
