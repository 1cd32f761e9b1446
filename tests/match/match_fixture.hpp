#pragma once
// A small game scene for the match controller, run headless: the controller
// with every panel, burst, text, clock and slider it refers to, a camera that
// switches views, a stand-in mode controller on the controller's object, and
// counting stand-ins for the adverts, the rewarded video and the Arcade
// controller (the components that do not exist yet). The scene is registered
// by name, so a reload builds it again. Each test has its own world; the
// run-long record and the advert turn are put back to their defaults around
// every test.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "audio/sound_controller.hpp"
#include "game_state/game_manager.hpp"
#include "match/game_controller.hpp"
#include "match/mode_controller.hpp"
#include "match/scene_names.hpp"
#include "persistence/data_file_format.hpp"
#include "persistence/io.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_event.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/files.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "support/log_capture.hpp"
#include "support/run_record.hpp"
#include "support/settings_file.hpp"
#include "support/temp_dir.hpp"

namespace matchtest {

inline constexpr const char* kScene = "match";
inline constexpr double kFrame = 1.0 / 60.0;

// The mode controller's side of start-up: it answers ShowPanelStart by
// starting play at once (help panel skipped) or by leaving its start panel up.
class FakeMode : public pw::Component {
  public:
    explicit FakeMode(bool startAtOnce) : startAtOnce_(startAtOnce) {
        Expose("ShowPanelStart", [this] {
            ++panelRequests;
            // What start-up has done by the time the mode is asked.
            GameController& match = *GameController::data;
            stateWhenAsked = match.gameState;
            timeScaleWhenAsked = world().timeScale();
            gameUiShownWhenAsked = match.GameUI->activeSelf();
            if (startAtOnce_) match.StartPlay();
        });
    }

    int panelRequests = 0;
    GameController::State stateWhenAsked = GameController::State::InGame;
    float timeScaleWhenAsked = -1.0f;
    bool gameUiShownWhenAsked = true;

  private:
    bool startAtOnce_;
};

// The long-lived adverts component, counting what it is asked for.
class FakeAds : public AdsController {
  public:
    void ShowInterstitial() override { ++interstitials; }
    void ShowTopSmartBanner() override { ++smartBanners; }
    void HideTopSmartBanner() override { ++smartBannerHides; }
    void HideTopSmallBanner() override { ++smallBannerHides; }

    int interstitials = 0;
    int smartBanners = 0;
    int smartBannerHides = 0;
    int smallBannerHides = 0;

  protected:
    void OnCreate() override { Ads = self<AdsController>(); }
};

class FakeRewardVideo : public RewardVideo {
  public:
    void ShowAd() override { ++shown; }
    int shown = 0;

  protected:
    void OnCreate() override { data = self<RewardVideo>(); }
};

class FakeArcade : public ModeController {
  public:
    void ShowPanelStart() override {}
    void levelfail() override { ++fails; }
    int fails = 0;
};

using pwtest::ResetGameManager;

class MatchTest : public ::testing::Test {
  protected:
    MatchTest() {
        ResetGameManager();
        GameController::Ads_Counter = 0;
    }
    ~MatchTest() override {
        world.reset();
        ResetGameManager();
        GameController::Ads_Counter = 0;
    }

    // Builds the scene in a fresh world and runs its first frame (start-up).
    // `prefsFile`: keep the preferences in that file instead of in memory.
    void Start(bool modeStartsAtOnce = true, const std::string& prefsFile = {}) {
        modeStartsAtOnce_ = modeStartsAtOnce;
        world = std::make_unique<pw::World>();
        world->SetDataFolder(dir.path().string());
        if (!prefsFile.empty()) world->SetPrefs(pw::PreferenceStore::Open(prefsFile));
        world->SetInputFeeder([this](double, pw::Input& input) {
            for (const pw::InputEvent& e : queued_)
                input.Apply(e);
            queued_.clear();
        });
        // The adverts component outlives every scene, as the real one does.
        {
            pw::World::BuildScope build(*world);
            auto ads = world->CreateObject("Ads");
            this->ads = ads->AddComponent<FakeAds>();
            world->MarkSurvivesLoads(*ads);
        }
        world->scenes().Add(kScene, [this](pw::World& w) { BuildScene(w); });
        world->scenes().Add(SceneNames::kMenu, [](pw::World&) {});
        ASSERT_TRUE(world->LoadSceneNow(kScene));
        Frame();
    }

    void Frame(double dt = kFrame) { world->Frame(dt); }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // Runs frames until at least `seconds` of scaled time have passed.
    void RunScaled(double seconds) {
        const double until = world->time().time + seconds;
        while (world->time().time < until)
            Frame();
    }
    // The key event is applied in the next frame, which is run.
    void Key(pw::Key key, bool down) {
        queued_.push_back({0.0, pw::InputEvent::Type::Key, {}, key, down});
        Frame();
    }
    void Tap(pw::Key key) {
        Key(key, true);
        Key(key, false);
    }

    GameController& match() { return *GameController::data; }
    FakeMode& mode() { return *match().gameObject().GetComponent<FakeMode>(); }
    FakeArcade& arcade() {
        return *ModeController::current.get()->gameObject().GetComponent<FakeArcade>();
    }
    FakeRewardVideo& video() {
        return *RewardVideo::data.get()->gameObject().GetComponent<FakeRewardVideo>();
    }
    pw::Camera& lens() { return *AdaptiveCamera::instance->thisCamera; }
    float timeScale() const { return world->timeScale(); }
    static bool Shown(const pw::Ref<pw::SceneObject>& object) { return object->activeSelf(); }

    void StoreSettings(const IODataFile& record) const { pwtest::StoreSettings(dir, record); }
    IODataFile SavedSettings() const { return pwtest::SavedSettings(dir); }

    int sceneBuilds = 0;
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    std::unique_ptr<pw::World> world;
    pw::Ref<FakeAds> ads;

  private:
    void BuildScene(pw::World& w) {
        ++sceneBuilds;
        if (!IO::data) w.CreateObject("IO")->AddComponent<IO>();

        auto camera = w.CreateObject("Main Camera");
        camera->SetTag(pw::Camera::kMainCameraTag);
        auto lens = camera->AddComponent<pw::Camera>();
        lens->orthographicSize = 10.0f;
        camera->AddComponent<AdaptiveCamera>();

        auto canvas = w.CreateObject("Canvas");
        canvas->AddComponent<pw::Canvas>();
        auto canvasRect = canvas->AddComponent<pw::RectTransform>();

        auto object = w.CreateObject("GameController");
        auto gc = object->AddComponent<GameController>();
        object->AddComponent<FakeMode>(modeStartsAtOnce_);
        object->AddComponent<FakeArcade>();
        object->AddComponent<FakeRewardVideo>();
        gc->canvasRect = canvasRect;

        auto panel = [&](const char* name, bool active) {
            auto o = w.CreateObject(name, canvas);
            o->SetActive(active);
            return o;
        };
        // Shown in the scene as built: start-up must hide them itself.
        gc->GameUI = panel("GameUI", true);
        gc->PanelPause = panel("PanelPause", true);
        gc->PanelComplete = panel("PanelComplete", true);
        gc->DebugButtonsPanel = panel("DebugButtonsPanel", false);
        gc->Complete_Panel = panel("Complete_Panel", false);
        gc->Fail_Panel = panel("Fail_Panel", false);
        gc->WaitToEndPanel = panel("WaitToEndPanel", false);
        gc->VideoNotAvailText = panel("VideoNotAvailText", false);
        gc->Good_Particles = panel("Good_Particles", false);
        gc->Perfect_Particles = panel("Perfect_Particles", false);
        gc->Awesome_Particles = panel("Awesome_Particles", false);
        gc->Coins_Particles = panel("Coins_Particles", false);
        gc->LevelUp_Particles = panel("LevelUp_Particles", false);
        gc->Lose_Particles = panel("Lose_Particles", false);
        gc->GoodJobText =
            w.CreateObject("GoodJobText", gc->Complete_Panel)->AddComponent<pw::Text>();
        gc->Clock_Image =
            w.CreateObject("Clock_Image", gc->WaitToEndPanel)->AddComponent<pw::UiImage>();

        auto slider =
            w.CreateObject("SensitivitySlider", gc->PanelPause)->AddComponent<pw::Slider>();
        slider->SetMinValue(1.0f);
        slider->SetMaxValue(5.0f);
        slider->SetValueWithoutNotify(2.5f);
        pw::Ref<GameController> target = gc;
        slider->onValueChanged.push_back([target](float) {
            if (GameController* g = target.get()) g->UpdateSensivitySlider();
        });
        gc->sensivitySlider = slider;

        // One effect source is enough to hear that an end-of-match sound starts.
        auto sound = w.CreateObject("SoundController");
        auto controller = sound->AddComponent<SoundController>();
        controller->soundSources.push_back(
            w.CreateObject("Effects", sound)->AddComponent<pw::AudioSource>());
        const pw::ClipRef jingle =
            pw::AudioClip::Make("jingle", 8000, std::vector<float>(8000, 0.1f));
        controller->gameOver = jingle;
        controller->SuccessSound = jingle;
    }

    bool modeStartsAtOnce_ = true;
    std::vector<pw::InputEvent> queued_;
};

}  // namespace matchtest
