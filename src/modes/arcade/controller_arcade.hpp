#pragma once
// `ControllerArcade`: the mode controller of the Arcade scene. It builds
// the selected level from the level table (objective, projectiles, target
// score, spawn area, dead zone, scenery, rain), turns every flight into
// points, combos, the five-sector collection and the bonuses, counts the
// projectiles, and ends the level: won when the score reaches the target
// (coins paid once), failed when the projectiles run out short of it (after
// the match controller's revive offer).

#include <string>
#include <vector>

#include "modes/common/score_mode_controller.hpp"
#include "platform/render/render_settings.hpp"

class ControllerArcade : public ScoreModeController {
  public:
    static constexpr const char* kSectorBonus = "sectorBonus";
    static constexpr int kSectorBonusArrows = 5;
    static constexpr int kExternalScore = 10;  // a broken scenery object
    static constexpr float kSectorResetSeconds = 1.75f;
    static constexpr float kResultSeconds = 2.0f;
    // The hit marker's anchored position per unit of the board's local frame.
    static constexpr float kHitPointScale = 50.0f;
    // The miniature target is drawn as the first level's board: ten rings
    // this wide. A hit on a board of other rings is scaled to it.
    static constexpr float kMiniatureRingWidth = 0.3f;

    // Operations scheduled by name.
    struct Ops {
        static constexpr pw::Op ResetSectors{"ResetSectors"};
        static constexpr pw::Op CompleteLevel{"CompleteLevel"};
        static constexpr pw::Op Show_Complete_Panel{"Show_Complete_Panel"};
        static constexpr pw::Op Show_FailPanel{"Show_FailPanel"};
    };

    // The live Arcade controller.
    static inline pw::Ref<ControllerArcade> data;

    int startArrowsCount = 3;
    pw::Ref<pw::Text> arrowsCountTxt;
    pw::Ref<pw::Text> pop_t_arrow;
    pw::Ref<pw::SceneObject> hitPointUI;
    std::vector<std::string> Sectors;
    std::vector<pw::Ref<pw::UiImage>> sectorSprites;  // band 0 (outer) to 4 (centre)
    int currentArrowsCount = 0;
    pw::Ref<pw::Text> LevelNameText;
    pw::Ref<pw::Text> LevelStartText;
    int LevelScore = 25;
    pw::Ref<pw::Text> LevelScoreText;
    pw::Ref<pw::Text> LevelCashText;
    pw::Ref<pw::Text> TotalCashText;
    int complete = 0;
    pw::Ref<pw::SceneObject> DeadCollider;
    pw::Ref<pw::SceneObject> RainEffects;
    pw::Ref<pw::SceneObject> Target;
    pw::Ref<pw::SceneObject> Pole;
    pw::SkyKind SkyBoxStormy = pw::SkyKind::Stormy;
    std::vector<std::string> LevelData;  // object templates of the scenery groups

    ControllerArcade();

    void ResetData();
    void StartPlay() override;
    void Hit(int targetScore, float distance);
    void ResetSectors();
    void HitSectorSprite(pw::UiImage& sprite);
    void UpdateHItPointUI();
    void D_SwitchTargetUI();
    void UpdateArrowsCount(int deltaCount);
    void ArrowCompleted();
    void Fail();
    void AddExternalScore();
    void CompleteLevel();
    void Show_Complete_Panel();
    void levelfail() override;
    void Show_FailPanel();

    // The scenery group copied for this level (empty in level 1).
    const pw::Ref<pw::SceneObject>& levelScenery() const { return levelScenery_; }
    bool won() const { return won_; }

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    bool SetOwnBonus(const std::string& bonusName, bool enable) override;
    // A score that wins the level goes to the disk with the win's reward.
    bool SavesBestAtOnce() const override { return score < LevelScore; }

  private:
    void BuildLevel();
    // The whole reward of a win, stored at the moment the win is decided.
    void PayOut();
    void LogFlight(const std::string& what) const;

    pw::Ref<pw::SceneObject> levelScenery_;
    bool levelBuilt_ = false;
    bool won_ = false;  // the win check has held once
};
