/*
 * Builds the widgets that the modes share and stores them in the mode controller's fields,
 * returning only those a mode may want to fill in itself. Two small helpers carry most of it:
 * `Disc` for round pictures that ignore presses, and `PopUp` for texts that wait at scale zero.
 * Anything meant to be animated gets a `Transformer` through `AddTweener`. The builders only lay
 * things out and bind callbacks; scores, lamps and the moment of showing are left to the
 * controllers.
 */
#include "scenes/kit/mode_hud.hpp"

#include "modes/common/score_mode_controller.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenery/transformer.hpp"
#include "scenes/kit/band_palette.hpp"
#include "scenes/kit/bind.hpp"

namespace scenes::modehud {
namespace {

const pw::Color kLampUnlit = pw::Color::FromBytes(70, 82, 104);
constexpr int kAimLamps = 4;
constexpr int kTargetLamps = 2;

}  // namespace

void AddTweener(pw::SceneObject& object) {
    object.AddComponent<Transformer>();
}

// A plain panel with its picture swapped. It is taken out of pointer hits so that a press goes on
// to whatever lies beneath.
pw::Ref<pw::UiImage> Disc(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> parent,
                          std::string name, const Place& place, pw::Color color, Picture picture) {
    auto disc = ui.Panel(std::move(parent), std::move(name), place, color);
    disc->texture = TextureOf(world, picture);
    disc->type = pw::UiImage::Type::Simple;
    disc->raycastTarget = false;
    return disc;
}

// Hidden by scale and not by deactivation, so the object stays active and its tweener can grow it.
// The box is 1.4 times the text size in height: size 110 gives 154.
pw::Ref<pw::Text> PopUp(UiKit& ui, pw::Ref<pw::SceneObject> parent, std::string name,
                        std::string text, float size, pw::Vector2 position, pw::Color color) {
    auto pop = ui.Label(std::move(parent), std::move(name), std::move(text),
                        {{0.5f, 0.5f}, {700, size * 1.4f}, position}, size,
                        pw::TextAnchor::MiddleCenter, color);
    pop->bold = true;
    AddTweener(pop->gameObject());
    pop->transform().SetLocalScale({0, 0, 0});
    return pop;
}

// Lamps are appended to the controller's lists from left to right, so an index in the list is the
// lamp's place in the row. The lists are not cleared first, so build the rows once per controller.
void BuildBonusRows(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                    BonusModeController& mode) {
    // The top edge lies 320 below the screen's top (420 less half of 200), and the score board
    // ends at 295, which leaves a gap of 25.
    auto box = ui.Panel(gameUi, "BonusPanel", {{0.0f, 1.0f}, {400, 200}, {310, -420}})
                   ->gameObject()
                   .self();
    auto row = [&](const char* prefix, float y, int lamps, Picture icon,
                   std::vector<pw::Ref<pw::UiImage>>& out) {
        auto image = Disc(world, ui, box, std::string(prefix) + "Icon",
                          {{0.0f, 1.0f}, {80, 80}, {70, y}}, kAccent, icon);
        AddTweener(image->gameObject());
        // Lamps stand 60 apart from x = 150. The fourth is centred at 150 + 3 x 60 = 330 and ends
        // at 354, inside the 400 wide box.
        for (int i = 0; i < lamps; ++i) {
            auto lamp = Disc(world, ui, box, std::string(prefix) + "Lamp" + std::to_string(i),
                             {{0.0f, 1.0f}, {48, 48}, {150.0f + 60.0f * static_cast<float>(i), y}},
                             kLampUnlit);
            AddTweener(lamp->gameObject());
            out.push_back(lamp);
        }
        return image;
    };
    mode.bonusAimIcon = row("bonusAim", -55, kAimLamps, Picture::Crosshair, mode.aimLamps);
    mode.bonusTargetIcon = row("bonusTarget", -145, kTargetLamps, Picture::Ring, mode.targetLamps);
}

void BuildSharedPopUps(UiKit& ui, BonusModeController& mode) {
    auto canvas = ui.canvas();
    // Starts without words: the text is set when there is a score to show.
    mode.pop_t_targetScore = PopUp(ui, canvas, "pop_t_targetScore", "", 110, {}, kAccent);
    mode.pop_t_aim = PopUp(ui, canvas, "pop_t_aim", "AIM BONUS!", 100, {0, 260}, kAccent);
    mode.pop_t_big_target =
        PopUp(ui, canvas, "pop_t_big_target", "BIG TARGET!", 100, {0, 150}, palette::kButton);
    // The colours come from the world's own palette, not from `kBandColors`, and `assign` replaces
    // what the list held before.
    const BandPalette& bands = BandPaletteOf(mode.world());
    mode.colors.assign(bands.bands.begin(), bands.bands.end());
}

// The panel is built hidden and stored in `mode.PanelStart`, so the mode decides whether to show
// it.
StartPanel BuildStartPanel(pw::World& world, UiKit& ui, BonusModeController& mode,
                           std::string title, std::string objective) {
    StartPanel made;
    auto panel = ui.FullGroup(ui.canvas(), "PanelStart");
    ui.Panel(panel, "Dim", {{0.5f, 0.5f}, {4000, 4000}, {}}, pw::Color(0, 0, 0, 0.45f));
    auto box = ui.Panel(panel, "Box", {{0.5f, 0.5f}, {980, 640}, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    made.title =
        ui.Label(box, "LevelNameText", std::move(title), {{0.5f, 1.0f}, {900, 110}, {0, -85}}, 72,
                 pw::TextAnchor::MiddleCenter, kAccent);
    made.title->bold = true;
    made.objective = ui.Label(box, "LevelStartText", std::move(objective),
                              {{0.5f, 1.0f}, {860, 200}, {0, -245}}, 46);
    const pw::Ref<BonusModeController> target = mode.self<BonusModeController>();
    auto play = ui.Button(box, "StartPlay", "PLAY", {{0.5f, 0.0f}, {380, 120}, {0, 190}},
                          Bind(target, &BonusModeController::StartPlay));
    // An open panel until play starts; the keyboard focus starts on PLAY.
    panel->AddComponent<pw::StackedPanel>()->firstFocus = play;
    // The whole row (box and words) takes the press.
    auto row = ui.Panel(box, "ToggleNoShowAgain", {{0.5f, 0.0f}, {520, 64}, {0, 60}},
                        pw::Color(0, 0, 0, 0));
    // Neither the tick box nor its mark takes the pointer, so a press on them reaches the row,
    // which carries the toggle.
    auto tick = ui.Panel(row->gameObject().self(), "Background", {{0.0f, 0.5f}, {56, 56}, {28, 0}},
                         palette::kField);
    tick->raycastTarget = false;
    auto check = ui.Panel(tick->gameObject().self(), "Checkmark", {{0.5f, 0.5f}, {34, 34}, {}},
                          palette::kFill);
    check->raycastTarget = false;
    ui.Label(row->gameObject().self(), "Label", "Don't show again",
             {{0.0f, 0.5f}, {440, 56}, {300, 0}}, 36, pw::TextAnchor::MiddleLeft);
    auto toggle = row->gameObject().AddComponent<pw::Toggle>();
    toggle->graphic = check;
    // Any stored value but zero means ticked. It is set silently and before the listener is added,
    // so restoring the saved choice does not count as the player changing it.
    toggle->SetIsOnWithoutNotify(world.prefs().GetInt(mode.skipHelpKey()) != 0);
    toggle->onValueChanged.push_back(
        BindIgnoring<bool>(target, &BonusModeController::ToggleNoShowAgain));
    panel->SetActive(false);
    mode.PanelStart = panel;
    return made;
}

// The two columns are 300 wide and centred 170 to either side, which leaves 40 between them. The
// label takes a copy of `box`, as the value still needs it.
pw::Ref<pw::Text> ResultLine(UiKit& ui, pw::Ref<pw::SceneObject> box, const char* label,
                             const char* name, float y, pw::Color color) {
    ui.Label(box, std::string(name) + "Label", label, {{0.5f, 0.5f}, {300, 60}, {-170, y}}, 40,
             pw::TextAnchor::MiddleLeft);
    return ui.Label(std::move(box), name, "0", {{0.5f, 0.5f}, {300, 60}, {170, y}}, 48,
                    pw::TextAnchor::MiddleRight, color);
}

// `thirdName` must be given whenever `thirdLabel` is; without a label the result is an empty
// reference.
pw::Ref<pw::Text> BuildScoreBoard(UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                                  ScoreModeController& mode, const char* thirdLabel,
                                  const char* thirdName) {
    auto box = ui.Panel(gameUi, "ScorePanel", {{0.0f, 1.0f}, {400, 230}, {310, -180}})
                   ->gameObject()
                   .self();
    ui.Label(box, "ScoreLabel", "SCORE", {{0.0f, 1.0f}, {180, 50}, {110, -40}}, 32,
             pw::TextAnchor::MiddleLeft, kAccent);
    mode.scoreTxt = ui.Label(box, "scoreTxt", "0", {{1.0f, 1.0f}, {200, 90}, {-120, -55}}, 80,
                             pw::TextAnchor::MiddleRight);
    mode.scoreTxt->bold = true;
    ui.Label(box, "BestLabel", "BEST", {{0.0f, 0.0f}, {180, 50}, {110, 40}}, 32,
             pw::TextAnchor::MiddleLeft);
    mode.bestScoreTxt = ui.Label(box, "bestScoreTxt", "0", {{1.0f, 0.0f}, {200, 50}, {-120, 40}},
                                 40, pw::TextAnchor::MiddleRight);
    // Made before the early return below, so boards with two lines get the combo pop-up too.
    mode.pop_t_comboScore = PopUp(ui, ui.canvas(), "pop_t_comboScore", "", 80, {}, kAccent);
    if (!thirdLabel) return {};
    // Sits 50 above the BEST line, which is exactly one line's height, so the two rows touch
    // without overlapping.
    ui.Label(box, std::string(thirdLabel) + "Label", thirdLabel,
             {{0.0f, 0.0f}, {180, 50}, {110, 90}}, 32, pw::TextAnchor::MiddleLeft);
    return ui.Label(box, thirdName, "", {{1.0f, 0.0f}, {200, 50}, {-120, 90}}, 40,
                    pw::TextAnchor::MiddleRight);
}

}  // namespace scenes::modehud
