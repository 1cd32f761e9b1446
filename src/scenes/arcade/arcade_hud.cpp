/*
 * Lays out the Arcade's widgets once and stores the ones that change later in fields of the
 * `ControllerArcade` passed in; nothing here updates them afterwards. `BuildArcadeHud` takes the
 * parent for the in-game widgets from the match controller, then runs the local builders and the
 * shared `modehud` ones in turn. The result lines and debug buttons go onto panels that `MatchHud`
 * already holds, and are left out where a panel is absent.
 */
#include "scenes/arcade/arcade_hud.hpp"

#include "match/game_controller.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/band_palette.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/mode_hud.hpp"

namespace scenes {
namespace {

using modehud::Disc;

// Canvas units per metre of the board on the miniature target.
constexpr float kMiniatureScale = ControllerArcade::kHitPointScale;
// In metres, ten rings from the centre to the edge; `kMiniatureScale` turns it into canvas units.
constexpr float kBoardRadius = 10 * ControllerArcade::kMiniatureRingWidth;

void BuildStonesLeft(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                     ControllerArcade& arcade) {
    auto box =
        ui.Panel(gameUi, "StonesPanel", {{0.5f, 1.0f}, {300, 130}, {0, -125}})->gameObject().self();
    Disc(world, ui, box, "StoneIcon", {{0.0f, 0.5f}, {70, 70}, {65, 0}},
         pw::Color::FromBytes(150, 146, 140));
    arcade.arrowsCountTxt =
        ui.Label(box, "arrowsCountTxt", "0", {{0.5f, 0.5f}, {150, 100}, {30, 0}}, 80);
    arcade.arrowsCountTxt->bold = true;
}

// The miniature target (bottom left) with the marker of the last hit, and
// the five sector images beside it: low on the screen, where the side view
// shows earth and the first-person view the grass before the sling.
void BuildMiniature(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                    ControllerArcade& arcade) {
    const BandPalette& colours = BandPaletteOf(world);
    const float size = 2 * kBoardRadius * kMiniatureScale;
    auto miniature = ui.Group(gameUi, "TargetUI", {{0.0f, 0.0f}, {size, size}, {210, 160}});
    // Shrinks the group as a whole, so bands and marker keep sharing the `kHitPointScale` units
    // inside it and only the drawn size changes.
    miniature->transform().SetLocalScale({0.55f, 0.55f, 1});
    // Bands from the outside in: two rings each.
    for (int band = 0; band < 5; ++band) {
        // The bands lose 0, 0.6, 1.2, 1.8 and 2.4 m of the full radius. The step is a number of
        // its own, so it has to change together with `kMiniatureRingWidth` for a band to stay two
        // rings wide.
        const float radius = (kBoardRadius - 0.6f * static_cast<float>(band)) * kMiniatureScale;
        Disc(world, ui, miniature, "Band" + std::to_string(band),
             {{0.5f, 0.5f}, {2 * radius, 2 * radius}, {}}, colours.bands[4 - band]);
    }
    auto marker =
        Disc(world, ui, miniature, "hitPointUI", {{0.5f, 0.5f}, {34, 34}, {}}, colours.hitMarker);
    modehud::AddTweener(marker->gameObject());
    arcade.hitPointUI = marker->gameObject().self();
    // Starts inactive, as there is no last hit to show yet.
    arcade.hitPointUI->SetActive(false);

    auto sectors = ui.Group(gameUi, "Sectors", {{0.0f, 0.0f}, {340, 70}, {510, 110}});
    for (int band = 0; band < 5; ++band) {
        // Centres step by 68 (34, 102, 170, 238, 306), which leaves 12 units between discs 56
        // wide. The colours run as on the miniature: index 0 of `sectorSprites` has the outermost
        // band's colour, `bands[4]`, and index 4 has `bands[0]`.
        auto sprite = Disc(world, ui, sectors, "Sector" + std::to_string(band),
                           {{0.0f, 0.5f}, {56, 56}, {34.0f + 68.0f * static_cast<float>(band), 0}},
                           colours.bands[4 - band]);
        modehud::AddTweener(sprite->gameObject());
        arcade.sectorSprites.push_back(sprite);
    }
}

void BuildResultLines(UiKit& ui, const MatchHud& hud, ControllerArcade& arcade) {
    // Without a complete panel the three result fields of the controller are left untouched.
    if (auto box = hud.completeBox) {
        arcade.FinalScoreValue =
            modehud::ResultLine(ui, box, "Score", "FinalScoreValue", 70, palette::kText);
        arcade.LevelCashText = modehud::ResultLine(ui, box, "Coins earned", "LevelCashText", 0);
        arcade.TotalCashText = modehud::ResultLine(ui, box, "Total coins", "TotalCashText", -70);
    }
    if (auto box = hud.failBox) {
        ui.Label(box, "Hint", "Out of stones short of the target.",
                 {{0.5f, 0.5f}, {700, 60}, {0, 20}}, 36);
    }
}

void BuildDebugButtons(UiKit& ui, const MatchHud& hud, ControllerArcade& arcade) {
    if (!hud.debugPanel) return;
    const pw::Ref<ControllerArcade> target = arcade.self<ControllerArcade>();
    // Captures the local `target` by reference, so `op` itself must not outlive this function; the
    // buttons are given what `Bind` returns.
    auto op = [&target](void (ControllerArcade::*method)()) { return Bind(target, method); };
    ui.Button(hud.debugPanel, "D_SwitchTargetUI", "TARGET UI", {{0.5f, 0.0f}, {380, 80}, {0, 150}},
              op(&ControllerArcade::D_SwitchTargetUI));
    ui.Button(hud.debugPanel, "D_SwitchAimBonus", "AIM BONUS", {{0.5f, 0.0f}, {380, 80}, {0, 250}},
              op(&ControllerArcade::D_SwitchAimBonus));
    ui.Button(hud.debugPanel, "D_SwitchTargetBonus", "TARGET BONUS",
              {{0.5f, 0.0f}, {380, 80}, {0, 350}}, op(&ControllerArcade::D_SwitchTargetBonus));
}

}  // namespace

void BuildArcadeHud(pw::World& world, UiKit& ui, const MatchHud& hud, ControllerArcade& arcade) {
    // Stays null when the match controller is gone, and is passed on to the builders like that.
    pw::Ref<pw::SceneObject> gameUi;
    if (GameController* gc = hud.controller.get()) gameUi = gc->GameUI;
    arcade.LevelScoreText =
        modehud::BuildScoreBoard(ui, gameUi, arcade, "TARGET", "LevelScoreText");
    BuildStonesLeft(world, ui, gameUi, arcade);
    modehud::BuildBonusRows(world, ui, gameUi, arcade);
    BuildMiniature(world, ui, gameUi, arcade);
    modehud::BuildSharedPopUps(ui, arcade);
    // Hangs on the canvas itself rather than under `gameUi`, and starts with empty text.
    arcade.pop_t_arrow = modehud::PopUp(ui, ui.canvas(), "pop_t_arrow", "", 80, {}, palette::kFill);
    const modehud::StartPanel start =
        modehud::BuildStartPanel(world, ui, arcade, "Free Throw", "Score as Targeted Score.");
    arcade.LevelNameText = start.title;
    arcade.LevelStartText = start.objective;
    BuildResultLines(ui, hud, arcade);
    BuildDebugButtons(ui, hud, arcade);
}

}  // namespace scenes
