/*
 * Carries a match scene from start-up through play and pause to its result. OnStart hides the
 * panels and messages the mode controller, which opens play through StartPlay; from then on
 * TogglePause flips between playing and paused until a result method sets Complete, a state the
 * pause no longer leaves. Three things must stay in step: gameState, isPlaying and the world's
 * time scale. OnFrame polls the keys and, in Arcade, drains the revive clock that ends in the mode
 * controller's levelfail. Buttons, messages and delayed calls reach the methods by the names
 * exposed in the constructor.
 */
#include "match/game_controller.hpp"

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "audio/sound_controller.hpp"
#include "game_state/game_manager.hpp"
#include "match/mode_controller.hpp"
#include "match/scene_names.hpp"
#include "persistence/controls_file.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/shooter.hpp"

namespace {

// An empty reference is passed over, so a scene may leave out panels or bursts it does not use.
void SetActive(const pw::Ref<pw::SceneObject>& object, bool active) {
    if (pw::SceneObject* o = object.get()) o->SetActive(active);
}

}  // namespace

GameController::GameController() {
    Expose("StartPlay", &GameController::StartPlay);
    Expose("TogglePause", &GameController::TogglePause);
    Expose("SwitchViewMode", &GameController::SwitchViewMode);
    Expose("UpdateSensivitySlider", &GameController::UpdateSensivitySlider);
    Expose("CompleteLevel", &GameController::CompleteLevel);
    Expose("FailLevel", &GameController::FailLevel);
    Expose("Complete", &GameController::Complete);
    Expose("Restart", &GameController::Restart);
    Expose("ButtonNextLevel", &GameController::ButtonNextLevel);
    Expose("LoadMenu", &GameController::LoadMenu);
    Expose("ToggleDebugPanel", &GameController::ToggleDebugPanel);
    Expose("ClearData", &GameController::ClearData);
    Expose("Show_GoodParticles", &GameController::Show_GoodParticles);
    Expose("Show_PerfectParticles", &GameController::Show_PerfectParticles);
    Expose("Show_AwesomeParticles", &GameController::Show_AwesomeParticles);
    Expose("Show_CoinsParticles", &GameController::Show_CoinsParticles);
    Expose("Show_LevelUpParticles", &GameController::Show_LevelUpParticles);
    Expose("Show_LoseParticles", &GameController::Show_LoseParticles);
    // Delayed hides are registered with the same constants that Invoke receives, so the two
    // spellings cannot drift apart.
    Expose(kHideParticles, &GameController::Hide_Particles);
    Expose(kHideLevelsParticles, &GameController::Hide_LevelsParticles);
    Expose("Revive_Game", &GameController::Revive_Game);
    Expose("No_Revive_Game", &GameController::No_Revive_Game);
    Expose("Bonus_Time", &GameController::Bonus_Time);
    Expose(kVideoTextDamage, &GameController::isVideoTextDamage);
    Expose("Ads", &GameController::Ads);
}

const char* GameController::StateName(State state) {
    switch (state) {
        case State::InGame:
            return "InGame";
        case State::Paused:
            return "Paused";
        case State::Complete:
            return "Complete";
        case State::StartUp:
            return "StartUp";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new state lacks a name.
    return "?";
}

void GameController::SetState(State state) {
    // gameState already begins as StartUp, so without stateLogged_ the first SetState(StartUp)
    // would count as no change and leave no line in the log.
    if (state != gameState || !stateLogged_) {
        pw::Log::Outcome(std::string("match: ") + StateName(state));
        stateLogged_ = true;
    }
    gameState = state;
}

float GameController::PlayTimeScale() const {
    return fpvMode ? kFirstPersonTimeScale : kThirdPersonTimeScale;
}

void GameController::OnCreate() {
    world().SetTimeScale(1.0f);
    // Published at creation, so both references are set by the time OnStart messages the mode
    // controller.
    data = self<GameController>();
    current = self<MatchState>();
}

// The state and panels are reset before the message goes out, because the mode may call StartPlay
// from inside it. Resetting afterwards would hide the game UI again and put a running match back
// into StartUp.
void GameController::OnStart() {
    world().SetTimeScale(1.0f);
    SetState(State::StartUp);
    SetActive(GameUI, false);
    SetActive(PanelPause, false);
    SetActive(PanelComplete, false);
    // The mode controller sits on this object: it shows its start panel or
    // starts play at once.
    world().SendMessageToTree(gameObject(), "ShowPanelStart");
    world().SetTimeScale(kThirdPersonTimeScale);
    if (auto* slider = sensivitySlider.get(); slider && IO::data) {
        slider->SetValue(IO::data->sensivity);
    }
    if (auto* camera = AdaptiveCamera::instance.get()) camera->GotoFPV();
    // Replaces the 1.5 set above according to fpvMode: 1.0 in first person, 1.5 otherwise. It has
    // to follow the camera call so that it reads the flag as that call leaves it.
    world().SetTimeScale(PlayTimeScale());
    if (auto* s = shooter.get()) s->UpdateAim();
    if (auto* ads = AdsController::Ads.get()) ads->HideTopSmallBanner();
}

void GameController::OnFrame() {
    pw::Input& input = world().input();
    const pw::Actions& actions = world().actions();
    // Back pauses and resumes as Pause does (a phone's Back key is Escape);
    // a key bound to both toggles once.
    if (actions.WentDown(pw::Action::Pause) || actions.WentDown(pw::Action::Back)) {
        TogglePause();
    } else if (actions.PadRemoved() && isPlaying) {
        // The isPlaying test matters because TogglePause is a flip: a controller unplugged during
        // a pause would otherwise resume the match.
        pw::Log::Info("controller removed: paused");
        TogglePause();
    }
    // The view switches as the VIEW button does, never in the middle of a pull.
    const Shooter* s = shooter.get();
    // A scene without a shooter counts as having no pull in progress.
    if (actions.WentDown(pw::Action::View) && isPlaying && !(s && s->isPressed)) SwitchViewMode();
    if (input.KeyHeld(pw::Key::R)) world().LoadScene(world().activeSceneName());
    if (GameManager::Instance().game_mode != 1) return;

    // The drain is counted in frames, not seconds: from 1.0 at 0.0005 a frame it takes about 2000
    // frames, some 33 seconds at 60 frames per second. While isTimer is false the clock is
    // refilled and the panel hidden each frame, so whoever opens the offer must set isTimer along
    // with the panel.
    if (auto* clock = Clock_Image.get()) {
        if (isTimer) {
            // The clock stands still while the revive video is on screen.
            if (!RewardVideo::VideoOnScreen()) clock->fillAmount -= kClockDrainPerFrame;
        } else {
            clock->fillAmount = 1.0f;
            SetActive(WaitToEndPanel, false);
        }
        // Refilling the clock and clearing isTimer before levelfail makes one run-out report one
        // loss; the next frame no longer meets this condition.
        if (clock->fillAmount <= 0.0f) {
            SetActive(WaitToEndPanel, false);
            clock->fillAmount = 1.0f;
            isTimer = false;
            if (auto* mode = ModeController::current.get()) mode->levelfail();
        }
    }
    // Revive_Game raises this flag, and the scheduled isVideoTextDamage lowers it and hides the
    // notice.
    if (isVideoNot) {
        SetActive(VideoNotAvailText, true);
        Invoke(kVideoTextDamage, kVideoNoticeSeconds);
    }
}

// A phone may report both lost focus and a move to the background. The second report finds
// isPlaying false and does not undo the pause.
void GameController::OnFocusChanged(bool hasFocus) {
    if (!hasFocus && isPlaying) TogglePause();
}

void GameController::OnPauseChanged(bool paused) {
    if (paused && isPlaying) TogglePause();
}

void GameController::StartPlay() {
    SetActive(GameUI, true);
    SetState(State::InGame);
    isPlaying = true;
}

// Panel, time scale and state all follow from the flipped isPlaying. In third person the first
// call shows the panel with scale 0 and state Paused; the next hides it with scale 1.5 and state
// InGame. The early return keeps a match that has not begun, or is already decided, from being set
// running.
void GameController::TogglePause() {
    if (gameState == State::Complete || gameState == State::StartUp) return;
    const bool wasPlaying = isPlaying;
    isPlaying = !wasPlaying;
    SetActive(PanelPause, wasPlaying);
    world().SetTimeScale(isPlaying ? PlayTimeScale() : 0.0f);
    SetState(isPlaying ? State::InGame : State::Paused);
}

void GameController::SwitchViewMode() {
    if (auto* camera = AdaptiveCamera::instance.get()) {
        if (fpvMode) {
            camera->GotoTPV();
        } else {
            camera->GotoFPV();
        }
    }
    // This scale is never 0, so a call during a pause would set time moving; OnFrame therefore
    // asks for isPlaying first. It comes after the camera call because PlayTimeScale reads
    // fpvMode.
    world().SetTimeScale(PlayTimeScale());
    if (auto* s = shooter.get()) s->UpdateAim();
}

void GameController::UpdateSensivitySlider() {
    IO* io = IO::data.get();
    pw::Slider* slider = sensivitySlider.get();
    if (!io || !slider) return;
    io->sensivity = slider->value();
    io->Save();
}

// Leaves isPlaying and the time scale alone; the Arcade controller has already cleared isPlaying
// when it decides the win. The unlock only grows: with 7 stored, completing level 5 writes
// nothing, while level 8 stores 8.
void GameController::CompleteLevel() {
    SetActive(Complete_Panel, true);
    SetState(State::Complete);
    if (auto* sound = SoundController::data.get()) sound->LevelCompleteSound();
    if (auto* io = IO::data.get()) io->Save();
    pw::PreferenceStore& prefs = world().prefs();
    const int level = GameManager::Instance().selected_level;
    // Only ever raised, in the file too; after an Arcade win the level's
    // payout has raised it already and nothing is written here.
    if (!GameManager::Instance().watching && prefs.GetInt(PrefKeys::unlock_level) < level)
        prefs.Apply(pw::PreferenceStore::Group().RaiseInt(PrefKeys::unlock_level, level));
    if (auto* text = GoodJobText.get()) {
        text->text = "Good Job " + prefs.GetString(PrefKeys::PlayerName);
    }
    if (auto* ads = AdsController::Ads.get()) ads->ShowTopSmartBanner();
}

void GameController::FailLevel() {
    isPlaying = false;
    SetActive(Fail_Panel, true);
    SetState(State::Complete);
    if (auto* sound = SoundController::data.get()) sound->PlayGameOver();
    if (auto* io = IO::data.get()) io->Save();
    // TogglePause refuses to act in the Complete state, so the freeze outlasts the pause key. A
    // reloaded game scene returns to 1 in OnCreate.
    world().SetTimeScale(0.0f);
    if (auto* ads = AdsController::Ads.get()) ads->ShowInterstitial();
    Ads();
}

// Ends a match without freezing time or touching the level unlock.
void GameController::Complete() {
    SetActive(PanelComplete, true);
    SetState(State::Complete);
    isPlaying = false;
    if (auto* sound = SoundController::data.get()) sound->PlayGameOver();
    if (auto* io = IO::data.get()) io->Save();
    if (auto* ads = AdsController::Ads.get()) ads->ShowInterstitial();
}

void GameController::Restart() {
    if (auto* ads = AdsController::Ads.get()) ads->ShowInterstitial();
    world().LoadScene(world().activeSceneName());
}

void GameController::ButtonNextLevel() {
    if (auto* ads = AdsController::Ads.get()) ads->ShowInterstitial();
    world().LoadScene(SceneNames::kMenu);
    GameManager::Instance().next_level = true;
    // Takes down the banner that CompleteLevel put up.
    if (auto* ads = AdsController::Ads.get()) ads->HideTopSmartBanner();
}

void GameController::LoadMenu() {
    world().LoadScene(SceneNames::kMenu);
}

void GameController::ToggleDebugPanel() {
    if (pw::SceneObject* panel = DebugButtonsPanel.get())
        panel->SetActive(!panel->activeInHierarchy());
}

// Player data lies in three separate stores, and clearing one leaves the others as they were.
void GameController::ClearData() {
    if (auto* io = IO::data.get()) io->Clear();
    if (auto* controls = ControlsFile::data.get()) controls->Clear();
    world().prefs().DeleteAll();
}

pw::Vector2 GameController::WorldToCanvasPosition(pw::Vector3 position) const {
    pw::Camera* camera = pw::Camera::main(world()).get();
    pw::RectTransform* canvas = canvasRect.get();
    if (!camera || !canvas) return {};
    const pw::Vector3 viewport = camera->WorldToViewportPoint(position);
    const pw::Vector2 size = canvas->size();
    const pw::Vector2 pivot = canvas->pivot;
    // Viewport coordinates run from 0 to 1 across the screen, and subtracting size times pivot
    // moves the origin to the canvas pivot. On an 800 by 600 canvas with pivot 0.5, viewport
    // (0.75, 0.5) gives (200, 0).
    return {viewport.x * size.x - size.x * pivot.x, viewport.y * size.y - size.y * pivot.y};
}

void GameController::ShowBurst(const pw::Ref<pw::SceneObject>& burst, pw::Op hide) {
    pw::Log::Info("Particles");
    SetActive(burst, true);
    Invoke(hide, kBurstSeconds);
}

void GameController::Show_GoodParticles() {
    ShowBurst(Good_Particles, kHideParticles);
}
void GameController::Show_PerfectParticles() {
    ShowBurst(Perfect_Particles, kHideParticles);
}
void GameController::Show_AwesomeParticles() {
    ShowBurst(Awesome_Particles, kHideParticles);
}
void GameController::Show_CoinsParticles() {
    ShowBurst(Coins_Particles, kHideParticles);
}
// Level results use their own hide operation, so a hide scheduled by a throw's burst cannot cut
// them short.
void GameController::Show_LevelUpParticles() {
    ShowBurst(LevelUp_Particles, kHideLevelsParticles);
}
void GameController::Show_LoseParticles() {
    ShowBurst(Lose_Particles, kHideLevelsParticles);
}

void GameController::Hide_Particles() {
    for (const auto* burst :
         {&Good_Particles, &Perfect_Particles, &Awesome_Particles, &Coins_Particles}) {
        SetActive(*burst, false);
    }
}

void GameController::Hide_LevelsParticles() {
    SetActive(LevelUp_Particles, false);
    SetActive(Lose_Particles, false);
}

// Without a video the timer is left alone, so the clock keeps draining and the offer still stands.
void GameController::Revive_Game() {
    GameManager::Instance().isRevive = true;
    if (auto* video = RewardVideo::data.get()) {
        video->ShowAd();
    } else {
        // No rewarded video in this run: say so rather than do nothing.
        isVideoNot = true;
    }
}

void GameController::No_Revive_Game() {
    SetActive(WaitToEndPanel, false);
    // Stopped before levelfail, so the clock cannot run out later and report the same loss again.
    isTimer = false;
    GameManager::Instance().isRevive = false;
    if (auto* mode = ModeController::current.get()) mode->levelfail();
}

// Arcade opens the same offer by setting the panel and isTimer itself; it can skip the refill
// because OnFrame holds an idle clock at 1.
void GameController::Bonus_Time() {
    SetActive(WaitToEndPanel, true);
    if (auto* clock = Clock_Image.get()) clock->fillAmount = 1.0f;
    isTimer = true;
}

void GameController::isVideoTextDamage() {
    SetActive(VideoNotAvailText, false);
    // Left raised, the flag would make OnFrame show the notice again.
    isVideoNot = false;
}

// Starting from 0, the first call asks for the interstitial and the second turns to the other
// service. That turn is spent even when the service is not ready. The counter is static, so the
// alternation carries on across scene loads.
void GameController::Ads() {
    if (Ads_Counter == 1) {
        pw::SecondAdService& second = world().Service<pw::SecondAdService>();
        if (second.IsReady()) second.Show();
        Ads_Counter = 0;
    } else if (Ads_Counter == 0) {
        if (auto* ads = AdsController::Ads.get()) ads->ShowInterstitial();
        Ads_Counter = 1;
    }
}
