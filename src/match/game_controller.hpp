#pragma once
// `GameController`: the match controller of a game scene. It owns the coarse
// state of the match, the global time scale, the pause / result / fail
// panels, the view flag, the feedback bursts, world-to-canvas positions for
// pop-ups and, in Arcade, the revive clock of the wait-to-end panel. The mode
// controller of the scene decides when play starts and ends; this component
// carries out the common reactions.

#include <cstdint>

#include "game_state/match_state.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class RectTransform;
class Slider;
class Text;
class UiImage;
}  // namespace pw
class Shooter;

class GameController : public MatchState {
  public:
    enum class State : std::int32_t { InGame = 0, Paused = 1, Complete = 2, StartUp = 3 };

    // Time scales of play in each view; 0 while paused and after a failed level.
    static constexpr float kFirstPersonTimeScale = 1.0f;
    static constexpr float kThirdPersonTimeScale = 1.5f;
    // The revive clock loses this much of its fill every rendered frame.
    static constexpr float kClockDrainPerFrame = 0.0005f;
    static constexpr float kBurstSeconds = 2.0f;
    static constexpr float kVideoNoticeSeconds = 1.0f;
    // Operations scheduled by name.
    static constexpr pw::Op kHideParticles{"Hide_Particles"};
    static constexpr pw::Op kHideLevelsParticles{"Hide_LevelsParticles"};
    static constexpr pw::Op kVideoTextDamage{"isVideoTextDamage"};

    // Turn of the alternating advert; lives for the whole run.
    static inline int Ads_Counter = 0;
    // The match controller of the current scene.
    static inline pw::Ref<GameController> data;

    pw::Ref<pw::SceneObject> GameUI;
    pw::Ref<pw::SceneObject> PanelPause;
    pw::Ref<pw::SceneObject> PanelComplete;
    pw::Ref<pw::SceneObject> DebugButtonsPanel;
    pw::Ref<Shooter> shooter;
    State gameState = State::StartUp;
    pw::Ref<pw::Slider> sensivitySlider;
    pw::Ref<pw::RectTransform> canvasRect;
    pw::Ref<pw::SceneObject> Good_Particles;
    pw::Ref<pw::SceneObject> Perfect_Particles;
    pw::Ref<pw::SceneObject> Awesome_Particles;
    pw::Ref<pw::SceneObject> Coins_Particles;
    pw::Ref<pw::SceneObject> LevelUp_Particles;
    pw::Ref<pw::SceneObject> Lose_Particles;
    pw::Ref<pw::SceneObject> Complete_Panel;
    pw::Ref<pw::Text> GoodJobText;
    pw::Ref<pw::SceneObject> Fail_Panel;
    pw::Ref<pw::SceneObject> WaitToEndPanel;
    pw::Ref<pw::UiImage> Clock_Image;
    bool isVideoNot = false;
    pw::Ref<pw::SceneObject> VideoNotAvailText;
    bool isTimer = false;

    GameController();

    static const char* StateName(State state);

    void StartPlay();
    void TogglePause();
    void SwitchViewMode();
    void UpdateSensivitySlider();
    void CompleteLevel();
    void FailLevel();
    void Complete();
    void Restart();
    void ButtonNextLevel();
    void LoadMenu();
    void ToggleDebugPanel();
    void ClearData();
    pw::Vector2 WorldToCanvasPosition(pw::Vector3 position) const;
    void Show_GoodParticles();
    void Show_PerfectParticles();
    void Show_AwesomeParticles();
    void Show_CoinsParticles();
    void Show_LevelUpParticles();
    void Show_LoseParticles();
    void Hide_Particles();
    void Hide_LevelsParticles();
    void Revive_Game();
    void No_Revive_Game();
    void Bonus_Time();
    void isVideoTextDamage();
    void Ads();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    // Losing the window's focus or going to the background pauses play
    // (never resumes it).
    void OnFocusChanged(bool hasFocus) override;
    void OnPauseChanged(bool paused) override;

  private:
    void ShowBurst(const pw::Ref<pw::SceneObject>& burst, pw::Op hide);
    // Sets the state, with an outcome line when it changes.
    void SetState(State state);
    float PlayTimeScale() const;

    bool stateLogged_ = false;
};
