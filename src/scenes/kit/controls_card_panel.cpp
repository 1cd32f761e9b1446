#include "scenes/kit/controls_card_panel.hpp"

#include <iterator>
#include <string>

#include "frontend/sling_shot_selected.hpp"
#include "match/controls_card.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/input/binding_rules.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/match_hud.hpp"
#include "scenes/kit/mode_hud.hpp"

namespace scenes {
namespace {

// What a new player needs before the first throw, in the order it happens.
constexpr const char* kLines[] = {
    "Press and hold at least half a second",
    "Drag to aim, release to throw",
    "The stone drops: aim above the target",
    "VIEW switches the camera",
    "Esc pauses, R restarts",
    "",  // the keys, as they are bound
    "",  // the pad's
};
constexpr int kKeysLine = 5;
constexpr int kPadLine = 6;
constexpr float kWidth = 720;
constexpr float kLineHeight = 46;
constexpr float kTitleHeight = 90;
constexpr float kMargin = 30;
// Opaque: called over the pause panel, nothing of it shows through.
const pw::Color kCardColor = pw::Color::FromBytes(24, 36, 58);

// The first of each device's inputs of an action, as the screen prints it.
std::string FirstKey(const pw::InputBindings& b, pw::Action action) {
    const auto& keys = b[action].keys;
    return keys.empty() ? "-" : pw::SourceLabel(pw::BindingSource::OfKey(keys.front()));
}

// "Keys: hold SPACE, arrows aim, V views", as the player bound them (the
// aim keys by name once they are not the arrows; "tap" for a toggled pull).
std::string KeysLine(const pw::InputBindings& b, bool toggle) {
    const pw::Action aims[] = {pw::Action::AimUp, pw::Action::AimDown, pw::Action::AimLeft,
                               pw::Action::AimRight};
    const pw::Key arrows[] = {pw::Key::Up, pw::Key::Down, pw::Key::Left, pw::Key::Right};
    bool usual = true;
    std::string named;
    for (int i = 0; i < 4; ++i) {
        usual = usual && b[aims[i]].keys == std::vector<pw::Key>{arrows[i]};
        named += (i ? "/" : "") + FirstKey(b, aims[i]);
    }
    return std::string("Keys: ") + (toggle ? "tap " : "hold ") + FirstKey(b, pw::Action::Pull) +
           ", " + (usual ? std::string("arrows") : named) + " aim, " +
           FirstKey(b, pw::Action::View) + " views";
}

// "Pad: hold RT or A, stick aims, Y views".
std::string PadLine(const pw::InputBindings& b, bool toggle) {
    std::string pull;
    for (const pw::PadAxis a : b[pw::Action::Pull].axes)
        pull += (pull.empty() ? "" : " or ") + pw::SourceLabel(pw::BindingSource::OfAxis(a));
    for (const pw::PadButton p : b[pw::Action::Pull].buttons)
        pull += (pull.empty() ? "" : " or ") + pw::SourceLabel(pw::BindingSource::OfButton(p));
    const auto& view = b[pw::Action::View].buttons;
    return std::string("Pad: ") + (toggle ? "tap " : "hold ") + (pull.empty() ? "-" : pull) +
           ", stick aims, " +
           (view.empty() ? "-" : pw::SourceLabel(pw::BindingSource::OfButton(view.front()))) +
           " views";
}

}  // namespace

pw::Ref<ControlsCard> BuildControlsCard(pw::World& world, UiKit& ui,
                                        pw::Ref<pw::SceneObject> pauseBox,
                                        const Place& buttonPlace) {
    constexpr int kLineCount = static_cast<int>(std::size(kLines));
    const float height = kTitleHeight + kLineHeight * kLineCount + kMargin;
    // In play it keeps clear of the aim point and of the sling: the lower
    // right corner in the first-person view, the sky under the HUD's top row
    // (between the score panels and the buttons) in the side view, whose
    // sling stands to the right. Called from the pause panel it takes the
    // place of the panel's box.
    const ControlsCard::Placement inPlay{{1.0f, 0.0f}, {-kWidth / 2 - 40, height / 2 + 40}};
    const ControlsCard::Placement inSideView{{0.5f, 1.0f}, {60, -260 - height / 2}};
    const ControlsCard::Placement overPause{{0.5f, 0.5f}, {0, 0}};

    auto card = ui.Panel(ui.canvas(), "ControlsCard",
                         {inPlay.anchor, {kWidth, height}, inPlay.position}, kCardColor);
    // A pull that starts on the card still pulls the sling (the card takes
    // the pointer only while called over the pause panel).
    card->raycastTarget = false;
    auto box = card->gameObject().self();
    auto title = ui.Label(box, "Title", "HOW TO THROW",
                          {{0.0f, 1.0f}, {kWidth - 240, 70}, {kMargin + (kWidth - 240) / 2, -50}},
                          44, pw::TextAnchor::MiddleLeft, modehud::kAccent);
    title->bold = true;
    const pw::InputBindings& bindings = world.actions().bindings();
    const bool toggle = world.Service<pw::AccessSettings>().togglePull;
    for (int i = 0; i < kLineCount; ++i) {
        const float y = -kTitleHeight - kLineHeight * (static_cast<float>(i) + 0.5f);
        const std::string line = i == kKeysLine  ? KeysLine(bindings, toggle)
                                 : i == kPadLine ? PadLine(bindings, toggle)
                                                 : std::string(kLines[i]);
        ui.Label(box, "Line" + std::to_string(i + 1), line,
                 {{0.0f, 1.0f}, {kWidth - 2 * kMargin, kLineHeight}, {kWidth / 2, y}}, 32,
                 pw::TextAnchor::MiddleLeft);
    }

    auto guide = world.CreateObject("ControlsGuide")->AddComponent<ControlsCard>();
    guide->Card = box;
    guide->cardRect = card->gameObject().GetComponent<pw::RectTransform>();
    guide->inPlay = inPlay;
    guide->inSideView = inSideView;
    guide->overPause = overPause;
    auto close = ui.Button(box, "Hide_Controls", "CLOSE", {{1.0f, 1.0f}, {180, 70}, {-120, -50}},
                           Bind(guide, &ControlsCard::Hide_Controls));
    guide->CloseButton = close->gameObject().self();
    // The close button shows only while the card is called over the pause
    // panel: then the card is the open panel, and the keyboard focus walks
    // it (in play the card is a hint and the keys stay the match's).
    auto stacked = close->gameObject().AddComponent<pw::StackedPanel>();
    stacked->focusArea = box;
    stacked->back = Bind(guide, &ControlsCard::Hide_Controls);
    close->gameObject().SetActive(false);
    box->SetActive(false);

    guide->PauseBox = pauseBox;
    ui.Button(std::move(pauseBox), "Show_Controls", "CONTROLS", buttonPlace,
              Bind(guide, &ControlsCard::Show_Controls));
    return guide;
}

void GuideFirstThrow(const MatchHud& hud, int mode, const pw::Ref<SlingShotSelected>& check) {
    ControlsCard* card = hud.controls.get();
    if (!card) return;
    card->mode = mode;
    if (const SlingShotSelected* c = check.get()) card->coveredBy.push_back(c->Error_Panel);
}

}  // namespace scenes
