/*
 * Enabling saves the two light colours and writes brightened copies; disabling writes the saved
 * ones back, with `lit_` pairing the two steps.
 */
#include "scenery/sky_flash.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_settings.hpp"

namespace {

pw::Color Brighter(pw::Color c, float boost) {
    return {c.r + boost, c.g + boost, c.b + boost, c.a};
}

}  // namespace

void SkyFlash::OnEnable() {
    // Saving again while lit would record the brightened colours as the ones to restore.
    if (lit_) return;
    auto& settings = world().Service<pw::RenderSettings>();
    ambient_ = settings.ambientColor;
    sun_ = settings.lightColor;
    settings.ambientColor = Brighter(ambient_, boost);
    settings.lightColor = Brighter(sun_, boost);
    lit_ = true;
}

void SkyFlash::OnDisable() {
    if (!lit_) return;
    auto& settings = world().Service<pw::RenderSettings>();
    settings.ambientColor = ambient_;
    settings.lightColor = sun_;
    lit_ = false;
}
