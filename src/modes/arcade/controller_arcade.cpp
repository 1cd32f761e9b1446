#include "modes/arcade/controller_arcade.hpp"

#include <algorithm>
#include <optional>

#include "game_state/game_manager.hpp"
#include "match/game_controller.hpp"
#include "modes/arcade/arcade_levels.hpp"
#include "modes/common/score_bands.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenery/transformer.hpp"
#include "services/service_ids.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

namespace {

const pw::Vector3 kOne{1, 1, 1};
const pw::Vector3 kSectorPulse{1.2f, 1.2f, 0};
const pw::Vector3 kArrowPopUpOffset{0.5f, 0.0f, 0.0f};
// Added to the tip's world position before the change to canvas coordinates, so it is in world
// units, not pixels.
const pw::Vector3 kMissPopUpOffset{0.0f, 0.5f, 0.0f};

void SetText(const pw::Ref<pw::Text>& text, std::string value) {
    if (pw::Text* t = text.get()) t->text = std::move(value);
}

void SetAlpha(pw::UiImage& image, float alpha) {
    image.color = image.color.WithAlpha(alpha);
}

// The board a scoring ring belongs to, and the width of its rings in the
// board's own frame (ring s spans out to width × (11 − s)).
struct StruckBoard {
    pw::Ref<pw::SceneObject> board;
    float ringWidth = 0.0f;
};

std::optional<StruckBoard> BoardOfRing(pw::SceneObject* ring) {
    if (!ring || !ring->parentObject()) return std::nullopt;
    const std::optional<int> score = Arrow::RingScore(ring->name());
    const auto* disc = ring->GetComponent<pw::CylinderCollider>().get();
    if (!score || *score < 1 || *score > 10 || !disc) return std::nullopt;
    return StruckBoard{ring->parentObject()->self(),
                       disc->radius() / static_cast<float>(11 - *score)};
}

}  // namespace

ControllerArcade::ControllerArcade() : ScoreModeController(PrefKeys::ArcadeSkipHelp) {
    Expose("ResetData", &ControllerArcade::ResetData);
    Expose(Ops::ResetSectors, &ControllerArcade::ResetSectors);
    Expose("UpdateHItPointUI", &ControllerArcade::UpdateHItPointUI);
    Expose("D_SwitchTargetUI", &ControllerArcade::D_SwitchTargetUI);
    Expose("ArrowCompleted", &ControllerArcade::ArrowCompleted);
    Expose("Fail", &ControllerArcade::Fail);
    Expose("AddExternalScore", &ControllerArcade::AddExternalScore);
    Expose(Ops::CompleteLevel, &ControllerArcade::CompleteLevel);
    Expose(Ops::Show_Complete_Panel, &ControllerArcade::Show_Complete_Panel);
    Expose("levelfail", [this] { levelfail(); });
    Expose(Ops::Show_FailPanel, &ControllerArcade::Show_FailPanel);
}

void ControllerArcade::OnEnable() {
    // The listeners are set before the levelBuilt_ test, so they are taken up on every enable
    // while the level is built only on the first.
    Listen(Arrow::OnHit, [this](int score, float distance) { Hit(score, distance); });
    Listen(Arrow::OnFail, [this] { Fail(); });
    // The level is built once per scene, however often the controller is
    // enabled again.
    if (levelBuilt_) return;
    levelBuilt_ = true;
    BuildLevel();
}

void ControllerArcade::BuildLevel() {
    const int level = GameManager::Instance().selected_level;
    pw::Log::Info(std::to_string(level));
    const arcade::LevelRow* row = arcade::FindLevel(level);
    // Without a row the method stops before it changes anything, so the stone count, target score
    // and positions stay as the scene has them.
    if (!row) {
        pw::Log::Warning("Arcade level " + std::to_string(level) +
                         " is not one of 1..20; playing the scene's own setup");
        return;
    }
    pw::Log::Outcome("Arcade level " + std::to_string(level) + ": " + row->objective);
    SetText(LevelNameText, "Level " + std::to_string(level) + " Starts");
    SetText(LevelStartText, row->objective);
    startArrowsCount = row->startArrowsCount;
    LevelScore = row->levelScore;
    if (pw::SceneObject* area = spawnCollider.get()) area->transform().SetPosition(row->spawnArea);
    if (pw::SceneObject* dead = DeadCollider.get(); dead && row->deadZone)
        dead->transform().SetPosition(*row->deadZone);
    // Level 1 has no scenery group and shows the scene's own target and pole. The others copy a
    // group from LevelData and leave those two objects as they are.
    if (!row->scenery) {
        if (pw::SceneObject* t = Target.get()) t->SetActive(true);
        if (pw::SceneObject* p = Pole.get()) p->SetActive(true);
    } else if (static_cast<std::size_t>(*row->scenery) < LevelData.size()) {
        levelScenery_ = world().Instantiate(LevelData[static_cast<std::size_t>(*row->scenery)]);
    } else {
        pw::Log::Error("the scene has no scenery group " + std::to_string(*row->scenery));
    }
    if (row->rain) {
        if (pw::SceneObject* rain = RainEffects.get()) rain->SetActive(true);
        world().Service<pw::RenderSettings>().ApplyPreset(SkyBoxStormy);
    }
}

void ControllerArcade::OnStart() {
    // ResetData copies startArrowsCount, so it depends on BuildLevel having put the row's number
    // there during OnEnable.
    ResetData();
    data = self<ControllerArcade>();
    // GameController::OnFrame runs the revive clock only while this is 1.
    GameManager::Instance().game_mode = 1;
}

void ControllerArcade::ResetData() {
    currentArrowsCount = startArrowsCount;
    TakeLampDefaultColor();
    // Cleared before UpdateArrowsCount below, which compares the score with the target to decide
    // on the revive offer.
    score = 0;
    if (Shooter* s = shooter.get()) s->SpawnArrow(GetRandomPosInCollider(), 1.0f);
    if (AdaptiveCamera* camera = AdaptiveCamera::instance.get()) camera->CamFocusArrow();
    ResetSectors();
    UpdateArrowsCount(0);
    UpdateAim();
    ShowScore();
    HideSharedPopUps();
    if (pw::Text* pop = pop_t_arrow.get()) pop->transform().SetLocalScale({0, 0, 0});
    TakeLastRecord();
}

void ControllerArcade::StartPlay() {
    BeginPlay();
    // These achievements are reported when play starts on levels 1, 4, 7 and 9, not when the level
    // is won.
    switch (GameManager::Instance().selected_level) {
        case 1:
            ReportAchievement(ServiceIds::achievement_1st_area);
            break;
        case 4:
            ReportAchievement(ServiceIds::achievement_2nd_area);
            break;
        case 7:
            ReportAchievement(ServiceIds::achievement_3rd_area);
            break;
        case 9:
            ReportAchievement(ServiceIds::achievement_stormy_weather);
            break;
        default:
            break;
    }
}

void ControllerArcade::Hit(int targetScore, float /*distance*/) {
    const int s = targetScore;
    // Counted first, so the second hit in a row sees 2 and is the first to show the combo pop-up.
    // Fail puts the count back to 0.
    ++comboHits;
    const pw::Transform* tip = ProjectileTip();
    const pw::Vector3 tipPosition = tip ? tip->position() : pw::Vector3{};

    CountHitTowardsBonuses();
    if (GameController* match = GameController::data.get()) {
        // Only the three highest rings have a burst; a lower score shows none.
        if (s == 8) match->Show_GoodParticles();
        if (s == 9) match->Show_AwesomeParticles();
        if (s == 10) match->Show_PerfectParticles();
    }

    // The sector collection: a repeated band starts it over.
    const auto band = static_cast<std::size_t>(modes::BandOf(s));
    // The current band is marked again after the reset, so the new collection already holds it:
    // with bands 0 and 1 done, a second hit on 1 leaves only 1 done.
    if (band < Sectors.size() && Sectors[band] == modes::kSectorDone) ResetSectors();
    if (band < Sectors.size()) Sectors[band] = modes::kSectorDone;
    if (band < sectorSprites.size() && sectorSprites[band]) HitSectorSprite(*sectorSprites[band]);
    const auto done = std::count(Sectors.begin(), Sectors.end(), modes::kSectorDone);
    int bonusArrows = 0;
    // All bands have been hit without a repeat or a miss, which earns extra stones. They are only
    // noted here and join the count further down, after the score.
    if (done == modes::kBandCount) {
        SetBonusState(kSectorBonus, true);
        bonusArrows = kSectorBonusArrows;
    }

    comboScore += s;
    ShowScorePopUp(s, tipPosition, comboHits > 1);
    if (comboHits > 1) ShowComboPopUp(tipPosition);
    if (bonusArrows == kSectorBonusArrows) {
        if (pw::Text* pop = pop_t_arrow.get())
            FlyPopUp(*pop, "+" + std::to_string(bonusArrows), tipPosition + kArrowPopUpOffset,
                     arrowsCountTxt, 1.5f, 1.5f);
    }
    // The order of these calls matters. The score comes first, so UpdateArrowsCount does not open
    // the revive offer on a winning throw. The bonus stones come before ArrowCompleted, so its
    // test for a next stone already includes them.
    AddScore(s);
    UpdateArrowsCount(bonusArrows);
    UpdateHItPointUI();
    ArrowCompleted();
    LogFlight("hit " + std::to_string(s));
}

bool ControllerArcade::SetOwnBonus(const std::string& bonusName, bool /*enable*/) {
    // False tells the caller that the name is not a bonus of this mode.
    if (bonusName != kSectorBonus) return false;
    // A wave over the sector images from the outer band inwards.
    for (std::size_t i = 0; i < sectorSprites.size() && i < modes::kBandCount; ++i) {
        // The last argument grows by 0.15 for each image, 0.25, 0.40, 0.55 and so on, which makes
        // the pulses follow one another.
        if (auto* tween = TweenerOf(sectorSprites[i].get()))
            tween->ScalePunch(kSectorPulse, 0.3f, 1, 0.0f, 0.25f + 0.15f * static_cast<float>(i));
    }
    // The reset waits so that the full set stays visible during the wave. Until then each band
    // still counts as done, so another hit in that time starts the collection over by itself.
    Invoke(Ops::ResetSectors, kSectorResetSeconds);
    return true;
}

void ControllerArcade::ResetSectors() {
    // Each entry gets its band's name back; an entry counts as hit only while it equals
    // kSectorDone.
    Sectors.assign(modes::kSectorNames.begin(), modes::kSectorNames.end());
    for (const auto& sprite : sectorSprites) {
        // Half transparent means not yet hit; HitSectorSprite makes the image opaque.
        if (pw::UiImage* image = sprite.get()) SetAlpha(*image, 0.5f);
    }
}

void ControllerArcade::HitSectorSprite(pw::UiImage& sprite) {
    if (auto* tween = TweenerOf(&sprite)) tween->ScalePunch(kSectorPulse, 0.3f, 1, 0.0f, 0.0f);
    SetAlpha(sprite, 1.0f);
}

// The hit is measured on the board whose ring scored: the rings' parent,
// whose x runs across the board and y up. The miniature is drawn as a board
// of ten rings of kMiniatureRingWidth, so the place is scaled by the struck
// board's own ring width and shows in the ring that scored on any board.
// Without a struck ring (a call from elsewhere) the level-1 board `target`
// is measured, whose frame has x up and z across.
void ControllerArcade::UpdateHItPointUI() {
    pw::SceneObject* marker = hitPointUI.get();
    if (!marker) return;
    marker->SetActive(true);
    pw::Transform* tip = ProjectileTip();
    pw::SceneObject* ring = nullptr;
    if (Shooter* s = shooter.get(); s && s->currentArrow) {
        if (auto* arrow = s->currentArrow->GetComponent<Arrow>().get()) ring = arrow->hitRing.get();
    }
    const std::optional<StruckBoard> struck = BoardOfRing(ring);
    const pw::Ref<pw::SceneObject> board = struck ? struck->board : target;
    if (tip && board && tip->gameObject().childCount() > 0) {
        pw::Ref<pw::SceneObject> point = tip->gameObject().child(0);
        pw::Ref<pw::SceneObject> tipObject = tip->gameObject().self();
        point->SetParent(board, true);
        const pw::Vector3 local = point->transform().localPosition();
        const pw::Vector2 place =
            struck ? pw::Vector2{local.x, local.y} *
                         (kHitPointScale * kMiniatureRingWidth / struck->ringWidth)
                   : pw::Vector2{kHitPointScale * local.z, kHitPointScale * local.x};
        if (auto* rect = marker->GetComponent<pw::RectTransform>().get())
            rect->anchoredPosition = place;
        point->SetParent(tipObject, true);
    }
    if (auto* tween = TweenerOf(marker->GetComponent<pw::RectTransform>().get()))
        tween->ScalePunch({2, 2, 0}, 0.5f, 1, 0.0f, 0.0f);
}

void ControllerArcade::D_SwitchTargetUI() {
    pw::SceneObject* marker = hitPointUI.get();
    if (!marker) return;
    // Switches the marker's parent, so the whole miniature goes with it, and takes the direction
    // from whether the marker is visible now.
    if (pw::SceneObject* miniature = marker->parentObject())
        miniature->SetActive(!marker->activeInHierarchy());
}

// Changes the count and refreshes its text; a delta of 0 only refreshes. When no stones are left
// and the target is not reached, it opens the revive offer.
void ControllerArcade::UpdateArrowsCount(int deltaCount) {
    currentArrowsCount += deltaCount;
    SetText(arrowsCountTxt, std::to_string(currentArrowsCount));
    if (currentArrowsCount > 0 || score >= LevelScore) return;
    if (GameController* match = GameController::data.get()) {
        if (pw::SceneObject* panel = match->WaitToEndPanel.get()) panel->SetActive(true);
        // Must go with the panel: GameController::OnFrame starts the clock by this flag and hides
        // the panel whenever it is off.
        match->isTimer = true;
    }
}

void ControllerArcade::ArrowCompleted() {
    UpdateAim();
    SetText(FinalScoreValue, std::to_string(score));
    // Tests the count before this flight is taken off: with 1 left a stone is still spawned, and
    // the count then falls to 0, which can open the revive offer.
    if (currentArrowsCount >= 1) {
        if (Shooter* s = shooter.get()) s->SpawnArrow(GetRandomPosInCollider(), 1.0f);
    }
    UpdateLamps();
    UpdateArrowsCount(-1);
    Invoke(kGoNextArrow, kNextArrowSeconds);
}

// Ends a flight without a ring hit. The combo and the sector collection start over, so both need
// hits in a row, and the flight still costs a stone through ArrowCompleted.
void ControllerArcade::Fail() {
    const pw::Transform* tip = ProjectileTip();
    comboHits_bonusAim = 0;
    comboScore = 0;
    comboHits = 0;
    comboHits_bonusTarget = 0;
    if (pw::Text* pop = pop_t_arrow.get()) {
        // Shares its text object with the bonus pop-up of Hit, so both the text and the position
        // are set anew here.
        pop->text = "-1";
        if (auto* rect = pop->gameObject().GetComponent<pw::RectTransform>().get();
            rect && tip && GameController::data) {
            rect->anchoredPosition =
                GameController::data->WorldToCanvasPosition(tip->position() + kMissPopUpOffset);
        }
    }
    CountMissTowardsBonuses();
    ResetSectors();
    ArrowCompleted();
    if (pw::SceneObject* marker = hitPointUI.get()) marker->SetActive(false);
    LogFlight("miss");
}

void ControllerArcade::AddExternalScore() {
    // Goes straight to the score, with no combo or sector step. It can reach the target between
    // throws; OnFrame then notices the win.
    score += kExternalScore;
    ShowScore();
    // A stone that breaks something ends its flight as a miss (no ring);
    // the break's own line tells where the points came from.
    pw::Log::Outcome("break: +" + std::to_string(kExternalScore) + ", score " +
                     std::to_string(score) + " of " + std::to_string(LevelScore));
}

void ControllerArcade::OnFrame() {
    SetText(LevelScoreText, std::to_string(LevelScore));
    if (score < LevelScore) return;
    pw::Log::Info("Level Completed");
    GameController* match = GameController::data.get();
    if (match) match->isPlaying = false;
    if (!won_) {
        won_ = true;
        // A win while the revive offer is up (an object broke after the
        // last throw) takes the offer and its clock away, so the clock
        // cannot fail a level that is already won.
        if (match) {
            if (pw::SceneObject* panel = match->WaitToEndPanel.get()) panel->SetActive(false);
            match->isTimer = false;
        }
        PayOut();
    }
    Invoke(Ops::CompleteLevel, kResultSeconds);
}

// The coins, the unlock and the best score go to the store as one group:
// the file holds all three or none, and quitting while the result panels
// are still to come loses nothing. The best score belongs to the settings
// file, another file that no write can join to this one; it reaches that
// file with the next save (the complete panel's, or the quit's), and a start
// after a kill in between takes it from the store (IO::Load). The panels
// only show what is stored.
void ControllerArcade::PayOut() {
    const int level = GameManager::Instance().selected_level;
    if (GameManager::Instance().watching) {
        pw::Log::Outcome("watched level " + std::to_string(level) + " complete: score " +
                         std::to_string(score));
        return;
    }
    pw::PreferenceStore::Group reward;
    reward.AddInt(PrefKeys::TotalCash, LevelScore).RaiseInt(PrefKeys::unlock_level, level);
    if (const IO* io = IO::data.get()) reward.RaiseInt(PrefKeys::bs_arcade, io->bs_arcade);
    world().prefs().Apply(reward);
    pw::Log::Outcome("level " + std::to_string(level) + " complete: score " +
                     std::to_string(score) + ", " + std::to_string(LevelScore) + " coins paid");
}

void ControllerArcade::CompleteLevel() {
    if (complete != 0) return;
    if (GameController* match = GameController::data.get()) match->Show_LevelUpParticles();
    Invoke(Ops::Show_Complete_Panel, kResultSeconds);
    // The coins were stored when the win was decided (PayOut); this shows them.
    SetText(TotalCashText, std::to_string(world().prefs().GetInt(PrefKeys::TotalCash)));
    SetText(LevelCashText, std::to_string(LevelScore));
    complete = 1;
}

void ControllerArcade::Show_Complete_Panel() {
    // The score of the last completed throw may be short of the target when
    // the win came from an object broken after it: the panel shows the
    // score as it stands.
    SetText(FinalScoreValue, std::to_string(score));
    if (GameController* match = GameController::data.get()) match->CompleteLevel();
}

// Reached from GameController when the revive clock runs out or the player refuses. It stops play
// and shows the lose burst; the panel and the stopped time scale come later through
// Show_FailPanel.
void ControllerArcade::levelfail() {
    // A level already won is not lost any more.
    if (won_) return;
    GameController* match = GameController::data.get();
    if (match) {
        match->isPlaying = false;
        match->Show_LoseParticles();
    }
    pw::Log::Outcome("level " + std::to_string(GameManager::Instance().selected_level) +
                     " failed: score " + std::to_string(score) + " of " +
                     std::to_string(LevelScore));
    Invoke(Ops::Show_FailPanel, kResultSeconds);
}

void ControllerArcade::Show_FailPanel() {
    if (GameController* match = GameController::data.get()) match->FailLevel();
}

// Called at the end of Hit and Fail, after ArrowCompleted, so the number of stones left already
// excludes the flight being logged.
void ControllerArcade::LogFlight(const std::string& what) const {
    pw::Log::Outcome("flight: " + what + ", score " + std::to_string(score) + " of " +
                     std::to_string(LevelScore) + ", stones left " +
                     std::to_string(currentArrowsCount));
}
