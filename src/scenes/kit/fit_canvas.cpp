/*
 * Scales a canvas and its centred dialog boxes to the window and the player's interface setting.
 * The boxes are gathered once at the start; after that every frame sets the canvas scale first,
 * then gives each box as much as fits of the request the canvas could not take. EffectiveScale
 * serves both steps.
 */
#include "scenes/kit/fit_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/rect_transform.hpp"

namespace scenes {
namespace {

// A box is fitted by its half size measured from the middle, which holds only when it is anchored
// and pivoted there.
bool Centred(const pw::RectTransform& rect) {
    const pw::Vector2 middle{0.5f, 0.5f};
    return rect.anchorMin == middle && rect.anchorMax == middle && rect.pivot == middle;
}

}  // namespace

float FitCanvas::EffectiveScale(int requestedPercent, pw::Vector2 screen, pw::Vector2 reference,
                                pw::Vector2 layout) {
    const int percent = std::clamp(requestedPercent, pw::AccessSettings::kMinInterfaceScale,
                                   pw::AccessSettings::kMaxInterfaceScale);
    const float wanted = static_cast<float>(percent) / 100.0f;
    // Without usable sizes there is no cap: Fit passes empty ones to get just the clamped request
    // as a fraction.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0 || layout.x <= 0 ||
        layout.y <= 0) {
        return wanted;
    }
    // The usual scale fits the reference whole: pixels per unit.
    const float usual = std::min(screen.x / reference.x, screen.y / reference.y);
    // A layout equal to its reference gives 1, so a request of 1.5 comes back as 1; one of half
    // the reference each way gives 2. The floor of 1 below keeps an oversized layout from
    // shrinking a 100 percent request.
    const float fits = std::min(screen.x / layout.x, screen.y / layout.y) / usual;
    return std::min(wanted, std::max(fits, 1.0f));
}

void FitCanvas::OnStart() {
    FindDialogs();
    Fit();
}

// The dialogs are the centred boxes of the panels right under the canvas.
void FitCanvas::FindDialogs() {
    dialogs_.clear();
    for (pw::SceneObject* panel : gameObject().childObjects()) {
        for (pw::SceneObject* child : panel->childObjects()) {
            if (child->name() != kDialogBox) continue;
            if (auto rect = child->GetComponent<pw::RectTransform>(); rect && Centred(*rect))
                dialogs_.push_back(rect);
        }
    }
}

void FitCanvas::Fit() {
    pw::Canvas* canvas = gameObject().GetComponent<pw::Canvas>().get();
    if (!canvas) return;
    const pw::Screen& screen = world().Service<pw::Screen>();
    const float layout = canvas->referenceResolution.x / canvas->referenceResolution.y;
    canvas->matchWidthOrHeight = screen.aspect() < layout ? 0.0f : 1.0f;
    const pw::Vector2 needs =
        layoutSize.x > 0 && layoutSize.y > 0 ? layoutSize : canvas->referenceResolution;
    const pw::Vector2 pixels{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const int requested = world().Service<pw::AccessSettings>().interfaceScale;
    effective_ = EffectiveScale(requested, pixels, canvas->referenceResolution, needs);
    canvas->scaleMultiplier = effective_;

    // What is left of the request for the dialogs, each as far as it fits.
    const float wanted = EffectiveScale(requested, {}, {}, {}) / effective_;
    // Read after the match and multiplier are set, as the dialogs' room is measured at the new
    // scale.
    const float perUnit = canvas->scaleFactor();
    dialog_ = effective_ * std::max(wanted, 1.0f);
    for (const auto& rect : dialogs_) {
        if (!rect) continue;
        float grow = 1.0f;
        if (wanted > 1.0f && perUnit > 0) {
            // Half the window, in this canvas's units, less the margin; the
            // box's half size with the focus outline round its widgets.
            const pw::Vector2 room =
                pixels / (2 * perUnit) - pw::Vector2{kDialogMargin, kDialogMargin};
            const float reach = pw::FocusManager::kOutlineReach;
            const pw::Vector2 half = rect->sizeDelta / 2 + pw::Vector2{reach, reach};
            // The box grows about its middle, so its offset comes off the room unscaled. At one
            // pixel per unit on 1920 x 1080, half the height leaves 516, and a centred box 700
            // high, outline aside, fits 516 / 350 = 1.47 times.
            const pw::Vector2 at = rect->anchoredPosition;
            const float fits =
                std::min((room.x - std::abs(at.x)) / half.x, (room.y - std::abs(at.y)) / half.y);
            grow = std::clamp(fits, 1.0f, wanted);
        }
        if (rect->transform().localScale() != pw::Vector3{grow, grow, 1})
            rect->transform().SetLocalScale({grow, grow, 1});
        dialog_ = std::min(dialog_, effective_ * grow);
    }
}

}  // namespace scenes
