/*
 * Brightens the scene's light on enable and restores it on disable, with lit_ recording whether
 * there are saved colours to put back.
 */
#include "scenery/sky_flash.hpp"

#include <vector>

#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_settings.hpp"

namespace {

// The sum is not clamped here: 0.8 with a boost of 0.45 gives 1.25. Alpha stays as it was.
pw::Color Brighter(pw::Color c, float boost) {
    return {c.r + boost, c.g + boost, c.b + boost, c.a};
}

}  // namespace

void SkyFlash::OnEnable() {
    const bool soft = world().Service<pw::AccessSettings>().reduceFlashing;
    ShowBolt(!soft);
    // While lit, the settings hold boosted colours, and saving those would lose the real ones.
    if (lit_ || soft) return;
    auto& settings = world().Service<pw::RenderSettings>();
    ambient_ = settings.ambientColor;
    sun_ = settings.lightColor;
    settings.ambientColor = Brighter(ambient_, boost);
    settings.lightColor = Brighter(sun_, boost);
    lit_ = true;
}

void SkyFlash::OnDisable() {
    // Tests lit_ rather than the player's setting, so a change during a flash still restores the
    // light.
    if (!lit_) return;
    auto& settings = world().Service<pw::RenderSettings>();
    settings.ambientColor = ambient_;
    settings.lightColor = sun_;
    lit_ = false;
}

// Visits descendants at every depth with an explicit stack; the object's own renderer is not
// touched.
void SkyFlash::ShowBolt(bool shown) {
    std::vector<pw::SceneObject*> todo(gameObject().childObjects());
    while (!todo.empty()) {
        pw::SceneObject* o = todo.back();
        todo.pop_back();
        if (auto renderer = o->GetComponent<pw::MeshRenderer>()) renderer->SetEnabled(shown);
        todo.insert(todo.end(), o->childObjects().begin(), o->childObjects().end());
    }
}
