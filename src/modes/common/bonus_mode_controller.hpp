#pragma once
// What the three mode controllers share: the aim and target bonuses with
// their lamps and icons, the ring-score pop-up, the new-record signal, the
// next-stone camera move and the start panel with its don't-show-again
// preference. Each mode keeps only its own rules (points, who starts the
// target bonus, Arcade's sectors and projectile count, Distance's lives) and
// composes the shared steps below in its own order. The two modes that
// count points share a little more (ScoreModeController).

#include <string>
#include <vector>

#include "match/mode_controller.hpp"
#include "platform/core/color.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class Text;
class Transform;
class UiImage;
}  // namespace pw
class Shooter;
class Transformer;

class BonusModeController : public ModeController {
  public:
    static constexpr const char* kAimBonus = "aimBonus";
    static constexpr const char* kTargetBonus = "targetBonus";
    static constexpr float kTargetBonusScale = 1.3f;
    static inline const pw::Color kLampLit = pw::Color::green();
    // Pop-ups start this far from the stone's tip, world units.
    static inline const pw::Vector3 kScorePopUpOffset{0.0f, 1.5f, 0.0f};
    static constexpr float kNextArrowSeconds = 1.0f;
    static constexpr pw::Op kGoNextArrow{"GoNextArrow"};

    pw::Ref<Shooter> shooter;
    pw::Ref<pw::SceneObject> PanelStart;
    pw::Ref<pw::SceneObject> target;
    int bonusAimCombo = 5;
    int bonusTargetLife = 3;
    int bonusAimLife = 3;
    pw::Ref<pw::Text> FinalScoreValue;
    pw::Ref<pw::Text> pop_t_targetScore;
    pw::Ref<pw::Text> pop_t_aim;
    pw::Ref<pw::Text> pop_t_big_target;
    std::vector<pw::Color> colors;  // by band, best first
    std::vector<pw::Ref<pw::UiImage>> aimLamps;
    std::vector<pw::Ref<pw::UiImage>> targetLamps;
    pw::Ref<pw::UiImage> bonusTargetIcon;
    pw::Ref<pw::UiImage> bonusAimIcon;
    pw::Color lampDefaultColor{};
    int comboHits_bonusTarget = 0;
    bool bonusTargetActive = false;
    int bonusTargetThrows = 0;
    int comboHits_bonusAim = 0;
    bool bonusAimActive = false;
    int bonusAimThrows = 0;
    bool hitRecord = false;

    void SetBonusState(const std::string& bonusName, bool enable);
    void UpdateLamps();
    // Gives the slingshot the extended aim while the aim bonus is on.
    void UpdateAim();
    void HitNewRecord();
    void GoNextArrow();
    void ShowPanelStart() override;
    void ToggleNoShowAgain();
    virtual void StartPlay() = 0;
    void D_SwitchAimBonus();
    void D_SwitchTargetBonus();

    const std::string& skipHelpKey() const { return skipHelpKey_; }

  protected:
    explicit BonusModeController(std::string skipHelpKey);

    // A bonus only one mode knows; false when the name is not its own.
    virtual bool SetOwnBonus(const std::string& bonusName, bool enable);

    // The tweener on a widget's object, or null.
    static Transformer* TweenerOf(const pw::Component* widget);
    // The tip of the current stone (its first child's first child), or null.
    pw::Transform* ProjectileTip() const;
    // A hit's share of the bonus counters: the aim combo or countdown, the
    // target countdown.
    void CountHitTowardsBonuses();
    // A miss's share: the aim and target countdowns.
    void CountMissTowardsBonuses();
    // The ring score's pop-up above the tip, in its band's colour, with a
    // "+" in front when it continues a run of hits.
    void ShowScorePopUp(int ringScore, pw::Vector3 tipPosition, bool continuesRun);
    // Flies `popUp` from `from` (world) to the canvas place of `destination`.
    void FlyPopUp(pw::Text& popUp, std::string text, pw::Vector3 from,
                  const pw::Ref<pw::Text>& destination, float moveTime, float hold);
    // Local scale zero for the ring-score pop-up and the two announcements.
    void HideSharedPopUps();
    // The unlit lamp colour, from the first target lamp.
    void TakeLampDefaultColor();
    // The match controller's start of play, and the start panel put away.
    void BeginPlay();
    // Reports an achievement as complete when a player is signed in.
    void ReportAchievement(const char* achievementId);
    // The canvas position (the frame pop-ups are placed in) of a widget.
    pw::Vector2 CanvasPositionOf(const pw::Text& widget) const;

  private:
    std::string skipHelpKey_;
};
