#include "scenes/kit/watch_banner.hpp"

#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/fit_canvas.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes {
namespace {

// Above the scene's panels, below the stand-ins' overlay.
constexpr int kBannerCanvasOrder = 950;
// Along the top edge, clear of the match's own boxes below it.
const pw::Vector2 kBannerSize{900.0f, 52.0f};
constexpr float kBannerDrop = -30.0f;

}  // namespace

void AddWatchBanner(pw::World& world, const std::string& text) {
    pw::World::BuildScope build(world);
    UiKit ui(world, "WatchCanvas", kBannerCanvasOrder);
    ui.canvas()->AddComponent<FitCanvas>();
    auto box = ui.Panel(ui.canvas(), "WatchBannerBox",
                        {{0.5f, 1.0f}, kBannerSize, {0, kBannerDrop}}, palette::kDialog);
    box->raycastTarget = false;
    auto label = ui.Label(box->gameObject().self(), kWatchBannerName, text,
                          {{0.5f, 0.5f}, kBannerSize, {}}, 34.0f);
    label->raycastTarget = false;
}

}  // namespace scenes
