#include "scenes/arcade/arcade_hud.hpp"

#include "match/game_controller.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenery/transformer.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/textures.hpp"

namespace scenes {
namespace {

// Band colours from the centre out (yellow, red, blue, black, white): the
// pop-up colours and the sector images.
const pw::Color kBandColors[] = {
    pw::Color::FromBytes(255, 212, 38), pw::Color::FromBytes(236, 64, 52),
    pw::Color::FromBytes(66, 150, 240), pw::Color::FromBytes(40, 40, 52),
    pw::Color::FromBytes(250, 250, 246)};
const pw::Color kLampUnlit = pw::Color::FromBytes(70, 82, 104);
const pw::Color kAccent = pw::Color::FromBytes(255, 212, 38);
constexpr int kAimLamps = 4;
constexpr int kTargetLamps = 2;
// Canvas units per metre of the board on the miniature target.
constexpr float kMiniatureScale = ControllerArcade::kHitPointScale;
constexpr float kBoardRadius = 3.0f;

pw::Ref<pw::UiImage> Disc(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> parent,
                          std::string name, const Place& place, pw::Color color,
                          Picture picture = Picture::Dot) {
    auto disc = ui.Panel(std::move(parent), std::move(name), place, color);
    disc->texture = TextureOf(world, picture);
    disc->type = pw::UiImage::Type::Simple;
    disc->raycastTarget = false;
    return disc;
}

template <class T>
void Tweened(const pw::Ref<T>& widget) {
    widget->gameObject().template AddComponent<Transformer>();
}

pw::Ref<pw::Text> PopUp(UiKit& ui, pw::Ref<pw::SceneObject> canvas, std::string name,
                        std::string text, float size, pw::Vector2 position, pw::Color color) {
    auto pop = ui.Label(std::move(canvas), std::move(name), std::move(text),
                        {{0.5f, 0.5f}, {700, size * 1.4f}, position}, size,
                        pw::TextAnchor::MiddleCenter, color);
    pop->bold = true;
    Tweened(pop);
    pop->transform().SetLocalScale({0, 0, 0});
    return pop;
}

void BuildScoreBoard(UiKit& ui, pw::Ref<pw::SceneObject> gameUi, ControllerArcade& arcade) {
    auto box = ui.Panel(gameUi, "ScorePanel", {{0.0f, 1.0f}, {400, 230}, {310, -180}})
                   ->gameObject()
                   .self();
    ui.Label(box, "ScoreLabel", "SCORE", {{0.0f, 1.0f}, {180, 50}, {110, -40}}, 32,
             pw::TextAnchor::MiddleLeft, kAccent);
    arcade.scoreTxt = ui.Label(box, "scoreTxt", "0", {{1.0f, 1.0f}, {200, 90}, {-120, -55}}, 80,
                               pw::TextAnchor::MiddleRight);
    arcade.scoreTxt->bold = true;
    ui.Label(box, "TargetLabel", "TARGET", {{0.0f, 0.0f}, {180, 50}, {110, 90}}, 32,
             pw::TextAnchor::MiddleLeft);
    arcade.LevelScoreText =
        ui.Label(box, "LevelScoreText", "", {{1.0f, 0.0f}, {200, 50}, {-120, 90}}, 40,
                 pw::TextAnchor::MiddleRight);
    ui.Label(box, "BestLabel", "BEST", {{0.0f, 0.0f}, {180, 50}, {110, 40}}, 32,
             pw::TextAnchor::MiddleLeft);
    arcade.bestScoreTxt = ui.Label(box, "bestScoreTxt", "0", {{1.0f, 0.0f}, {200, 50}, {-120, 40}},
                                   40, pw::TextAnchor::MiddleRight);
}

void BuildStonesLeft(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                     ControllerArcade& arcade) {
    auto box =
        ui.Panel(gameUi, "StonesPanel", {{0.5f, 1.0f}, {300, 130}, {0, -125}})->gameObject().self();
    Disc(world, ui, box, "StoneIcon", {{0.0f, 0.5f}, {70, 70}, {65, 0}},
         pw::Color::FromBytes(150, 146, 140));
    arcade.arrowsCountTxt =
        ui.Label(box, "arrowsCountTxt", "0", {{0.5f, 0.5f}, {150, 100}, {30, 0}}, 80,
                 pw::TextAnchor::MiddleCenter);
    arcade.arrowsCountTxt->bold = true;
}

// The aim and target bonus: an icon and its row of lamps each.
void BuildBonusRows(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                    ControllerArcade& arcade) {
    auto box = ui.Panel(gameUi, "BonusPanel", {{0.0f, 1.0f}, {400, 200}, {310, -420}})
                   ->gameObject()
                   .self();
    auto row = [&](const char* prefix, float y, int lamps, Picture icon,
                   std::vector<pw::Ref<pw::UiImage>>& out) {
        auto image = Disc(world, ui, box, std::string(prefix) + "Icon",
                          {{0.0f, 1.0f}, {80, 80}, {70, y}}, kAccent, icon);
        Tweened(image);
        for (int i = 0; i < lamps; ++i) {
            auto lamp = Disc(world, ui, box, std::string(prefix) + "Lamp" + std::to_string(i),
                             {{0.0f, 1.0f}, {48, 48}, {150.0f + 60.0f * static_cast<float>(i), y}},
                             kLampUnlit);
            Tweened(lamp);
            out.push_back(lamp);
        }
        return image;
    };
    arcade.bonusAimIcon = row("bonusAim", -55, kAimLamps, Picture::Crosshair, arcade.aimLamps);
    arcade.bonusTargetIcon =
        row("bonusTarget", -145, kTargetLamps, Picture::Ring, arcade.targetLamps);
}

// The miniature target (bottom left) with the marker of the last hit, and
// the five sector images beside it: low on the screen, where the side view
// shows earth and the first-person view the grass before the sling.
void BuildMiniature(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> gameUi,
                    ControllerArcade& arcade) {
    const float size = 2 * kBoardRadius * kMiniatureScale;
    auto miniature = ui.Group(gameUi, "TargetUI", {{0.0f, 0.0f}, {size, size}, {210, 160}});
    miniature->transform().SetLocalScale({0.55f, 0.55f, 1});
    // Bands from the outside in: two rings each.
    for (int band = 0; band < 5; ++band) {
        const float radius = (kBoardRadius - 0.6f * static_cast<float>(band)) * kMiniatureScale;
        Disc(world, ui, miniature, "Band" + std::to_string(band),
             {{0.5f, 0.5f}, {2 * radius, 2 * radius}, {}}, kBandColors[4 - band]);
    }
    auto marker = Disc(world, ui, miniature, "hitPointUI", {{0.5f, 0.5f}, {34, 34}, {}},
                       pw::Color::FromBytes(20, 200, 80));
    Tweened(marker);
    arcade.hitPointUI = marker->gameObject().self();
    arcade.hitPointUI->SetActive(false);

    auto sectors = ui.Group(gameUi, "Sectors", {{0.0f, 0.0f}, {340, 70}, {510, 110}});
    for (int band = 0; band < 5; ++band) {
        auto sprite = Disc(world, ui, sectors, "Sector" + std::to_string(band),
                           {{0.0f, 0.5f}, {56, 56}, {34.0f + 68.0f * static_cast<float>(band), 0}},
                           kBandColors[4 - band]);
        Tweened(sprite);
        arcade.sectorSprites.push_back(sprite);
    }
}

void BuildPopUps(UiKit& ui, ControllerArcade& arcade) {
    auto canvas = ui.canvas();
    arcade.pop_t_targetScore = PopUp(ui, canvas, "pop_t_targetScore", "", 110, {}, kAccent);
    arcade.pop_t_comboScore = PopUp(ui, canvas, "pop_t_comboScore", "", 80, {}, kAccent);
    arcade.pop_t_arrow = PopUp(ui, canvas, "pop_t_arrow", "", 80, {}, palette::kFill);
    arcade.pop_t_aim = PopUp(ui, canvas, "pop_t_aim", "AIM BONUS!", 100, {0, 260}, kAccent);
    arcade.pop_t_big_target =
        PopUp(ui, canvas, "pop_t_big_target", "BIG TARGET!", 100, {0, 150}, palette::kButton);
    for (const pw::Color& c : kBandColors)
        arcade.colors.push_back(c);
}

void BuildStartPanel(pw::World& world, UiKit& ui, ControllerArcade& arcade) {
    auto panel = ui.FullGroup(ui.canvas(), "PanelStart");
    ui.Panel(panel, "Dim", {{0.5f, 0.5f}, {4000, 4000}, {}}, pw::Color(0, 0, 0, 0.45f));
    auto box = ui.Panel(panel, "Box", {{0.5f, 0.5f}, {980, 600}, {}})->gameObject().self();
    arcade.LevelNameText =
        ui.Label(box, "LevelNameText", "Free Throw", {{0.5f, 1.0f}, {900, 110}, {0, -85}}, 72,
                 pw::TextAnchor::MiddleCenter, kAccent);
    arcade.LevelNameText->bold = true;
    arcade.LevelStartText =
        ui.Label(box, "LevelStartText", "Score as Targeted Score.",
                 {{0.5f, 0.5f}, {860, 150}, {0, 50}}, 46, pw::TextAnchor::MiddleCenter);
    const pw::Ref<ControllerArcade> target = arcade.self<ControllerArcade>();
    ui.Button(box, "StartPlay", "PLAY", {{0.5f, 0.0f}, {380, 120}, {0, 200}},
              Bind(target, &ControllerArcade::StartPlay));
    // The whole row (box and words) takes the press.
    auto row = ui.Panel(box, "ToggleNoShowAgain", {{0.5f, 0.0f}, {520, 64}, {0, 70}},
                        pw::Color(0, 0, 0, 0));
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
    toggle->SetIsOnWithoutNotify(world.prefs().GetInt(arcade.skipHelpKey()) != 0);
    toggle->onValueChanged.push_back(
        BindIgnoring<bool>(target, &ControllerArcade::ToggleNoShowAgain));
    panel->SetActive(false);
    arcade.PanelStart = panel;
}

void BuildResultLines(UiKit& ui, const MatchHud& hud, ControllerArcade& arcade) {
    if (auto box = hud.completeBox) {
        ui.Label(box, "ScoreLabel", "Score", {{0.5f, 0.5f}, {300, 60}, {-170, 70}}, 40,
                 pw::TextAnchor::MiddleLeft);
        arcade.FinalScoreValue =
            ui.Label(box, "FinalScoreValue", "0", {{0.5f, 0.5f}, {300, 60}, {170, 70}}, 48,
                     pw::TextAnchor::MiddleRight);
        ui.Label(box, "CoinsLabel", "Coins earned", {{0.5f, 0.5f}, {300, 60}, {-170, 0}}, 40,
                 pw::TextAnchor::MiddleLeft);
        arcade.LevelCashText =
            ui.Label(box, "LevelCashText", "0", {{0.5f, 0.5f}, {300, 60}, {170, 0}}, 48,
                     pw::TextAnchor::MiddleRight, kAccent);
        ui.Label(box, "TotalLabel", "Total coins", {{0.5f, 0.5f}, {300, 60}, {-170, -70}}, 40,
                 pw::TextAnchor::MiddleLeft);
        arcade.TotalCashText =
            ui.Label(box, "TotalCashText", "0", {{0.5f, 0.5f}, {300, 60}, {170, -70}}, 48,
                     pw::TextAnchor::MiddleRight, kAccent);
    }
    if (auto box = hud.failBox) {
        ui.Label(box, "Hint", "Out of stones short of the target.",
                 {{0.5f, 0.5f}, {700, 60}, {0, 20}}, 36);
    }
}

void BuildDebugButtons(UiKit& ui, const MatchHud& hud, ControllerArcade& arcade) {
    if (!hud.debugPanel) return;
    const pw::Ref<ControllerArcade> target = arcade.self<ControllerArcade>();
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
    pw::Ref<pw::SceneObject> gameUi;
    if (GameController* gc = hud.controller.get()) gameUi = gc->GameUI;
    BuildScoreBoard(ui, gameUi, arcade);
    BuildStonesLeft(world, ui, gameUi, arcade);
    BuildBonusRows(world, ui, gameUi, arcade);
    BuildMiniature(world, ui, gameUi, arcade);
    BuildPopUps(ui, arcade);
    BuildStartPanel(world, ui, arcade);
    BuildResultLines(ui, hud, arcade);
    BuildDebugButtons(ui, hud, arcade);
}

}  // namespace scenes
