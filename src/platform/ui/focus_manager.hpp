#pragma once
// One keyboard focus for the interface, a world service
// (`world.Service<pw::FocusManager>()`).
//
// The focus walks the pressable widgets (buttons, toggles, sliders,
// drop-downs, text fields) of one area: the top open panel of the
// PanelStack (its focus area when it names one), else the base area a
// scene sets (the menu's main screen). With neither, as in a game scene
// in play, it reads no key at all: those belong to the match.
//
// It stays hidden while the player uses the pointer. The first focus key
// only shows it, on the widget it was on or the area's first one; later
// ones move it: FocusNext/FocusPrev in the widgets' order (the order they were
// laid out in, depth first, wrapping around), the arrows to the nearest
// widget that way on screen, Press as a click would (a toggle flips, a
// drop-down opens, a text field starts editing; the field's own Return
// ends it). On a slider the arrows along its direction change its value
// by a tenth of its range (one step for whole numbers) instead.
//
// A panel that opens takes the focus, on its first widget; when it closes
// the focus goes back to the widget of the area below that opened it (the
// one pressed last there, by pointer or key).

#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/focus_keys.hpp"

namespace pw {

class SceneObject;
class Selectable;
class UiDrawContext;
class UiSystem;
class World;

class FocusManager {
  public:
    // The outline around the focused widget, in the widget's own units: a
    // light ring, a gap away, edged outside in dark.
    static constexpr float kOutlineGap = 5.0f;
    static constexpr float kOutlineWidth = 7.0f;
    static constexpr float kOutlineEdge = 3.0f;
    // How far the outline reaches outside the widget's rectangle.
    static constexpr float kOutlineReach = kOutlineGap + kOutlineWidth + kOutlineEdge;
    static inline const Color kOutlineColor = Color::white();
    static inline const Color kOutlineEdgeColor = Color::FromBytes(20, 28, 44);

    // The area walked while no panel is open, and its first widget (the
    // area's first in order when empty). Held weakly: gone with its scene.
    void SetBase(const Ref<SceneObject>& area, const Ref<Selectable>& first = {});

    // Once a frame, after the pointer pass (later calls in the frame do
    // nothing): follows the panels, hides the focus on pointer use, and
    // applies the focus keys of the frame.
    void Update(World& world);
    // One focus action (FocusNext ... Press; others do nothing), as the keys
    // would make it; a hidden focus is only shown.
    void Apply(World& world, Action move);

    // The focused widget (kept while hidden); null when no area is open.
    Selectable* focused() const;
    bool shown() const { return shown_; }
    // The widgets of the current area, in order.
    std::vector<Selectable*> Candidates(World& world) const;

    // Adds the outline while the focus shows, unless something drawn above
    // the widget (a dialog on a later canvas) covers its centre: the outline
    // is drawn last, and would otherwise show through the dialog.
    void Draw(UiDrawContext& context, const UiSystem& ui) const;

  private:
    // An area the focus has been in, and its widget there.
    struct Level {
        Ref<SceneObject> area;
        Ref<Selectable> focus;
        // Where the focused widget's centre was last seen (screen pixels,
        // y down): a widget that goes away (a buy button replaced by the
        // equip button) hands the focus to the nearest one left.
        bool seen = false;
        float x = 0, y = 0;
    };

    // The area the focus walks now and its first widget; empty area when none.
    Level CurrentArea(World& world) const;
    void FollowPanels(World& world);
    void Move(World& world, Action move);
    void Step(World& world, int by);
    void Spatial(World& world, Action move);
    void Press(World& world, Selectable& widget);
    void SetFocus(World& world, Selectable* widget);
    void Changed(World& world);

    Ref<SceneObject> base_;
    Ref<Selectable> baseFirst_;
    std::vector<Level> levels_;
    bool shown_ = false;
    // The last press was the focus's (not the pointer's).
    bool pressedByKey_ = false;
    long updatedFrame_ = -2;
    bool pointerKnown_ = false;
    float pointerX_ = 0, pointerY_ = 0;
};

}  // namespace pw
