#include "scenes/kit/pad_notice_layer.hpp"

#include "frontend/pad_notice.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/fit_canvas.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes {
namespace {

// Above every scene's canvas, below the stand-ins' overlay.
constexpr int kNoticeCanvasOrder = 900;
const pw::Vector2 kBoxSize{440.0f, 72.0f};
// A little left of the middle: between the bonus row and the controls card.
constexpr float kBoxShift = -45.0f;
// From the foot of the screen to the box's centre: inside the edge margin's
// line, below the pause panel that unplugging brings up.
constexpr float kBoxRise = 110.0f;

}  // namespace

void AddPadNoticeLayer(pw::World& world) {
    pw::World::BuildScope build(world);
    UiKit ui(world, "PadNoticeCanvas", kNoticeCanvasOrder);
    ui.canvas()->AddComponent<FitCanvas>();
    auto box = ui.Panel(ui.canvas(), "PadNotice", {{0.5f, 0.0f}, kBoxSize, {kBoxShift, kBoxRise}},
                        palette::kDialog);
    // A notice never takes a press: the sling behind it still pulls.
    box->raycastTarget = false;
    auto text = ui.Label(box->gameObject().self(), "PadNoticeText", PadNotice::kConnected,
                         {{0.5f, 0.5f}, kBoxSize, {}}, 34.0f);
    text->raycastTarget = false;
    auto notice = ui.canvas()->AddComponent<PadNotice>();
    notice->box = box->gameObject().self();
    notice->text = text;
}

}  // namespace scenes
