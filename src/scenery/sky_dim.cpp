/*
 * Moves a dimming level between 0 and 1 each frame and writes the scene's light from it. Apply
 * always scales the saved colours, not the current ones, so the dimming does not compound from
 * frame to frame.
 */
#include "scenery/sky_dim.hpp"

#include <algorithm>

#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_settings.hpp"

namespace {

pw::Color Scaled(pw::Color c, float share) {
    return {c.r * share, c.g * share, c.b * share, c.a};
}

}  // namespace

void SkyDim::OnFrame() {
    const bool striking =
        world().Service<pw::AccessSettings>().reduceFlashing && flash && flash->activeSelf();
    if (!striking && level_ <= 0.0f) return;
    auto& settings = world().Service<pw::RenderSettings>();
    // Save colours only at level 0; mid-fade the settings already hold dimmed ones.
    if (level_ <= 0.0f) {
        ambient_ = settings.ambientColor;
        sun_ = settings.lightColor;
    }
    const float step = fadeSeconds > 0 ? world().time().deltaTime / fadeSeconds : 1.0f;
    level_ = std::clamp(level_ + (striking ? step : -step), 0.0f, 1.0f);
    Apply();
}

// Jumps straight back to the saved colours instead of fading.
void SkyDim::OnDisable() {
    if (level_ <= 0.0f) return;
    level_ = 0.0f;
    Apply();
}

void SkyDim::Apply() {
    auto& settings = world().Service<pw::RenderSettings>();
    if (level_ <= 0.0f) {
        settings.ambientColor = ambient_;
        settings.lightColor = sun_;
        return;
    }
    // With depth 0.75 and level 0.5 the share is 1 - 0.25 * 0.5 = 0.875.
    const float share = 1.0f - (1.0f - depth) * level_;
    settings.ambientColor = Scaled(ambient_, share);
    settings.lightColor = Scaled(sun_, share);
}
