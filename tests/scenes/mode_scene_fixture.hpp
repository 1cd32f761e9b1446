#pragma once
// A game scene as the game builds it, run headless with real physics: its
// start panel skipped (or not), and side-view throws at the board's rings
// or at its pole, driven through the pointer frame by frame. Each test has
// its own world and data folder; the run-long record is put back around
// it. `ArcadeTest` chooses an Arcade level first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "platform/input/input_event.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/viewport_rect.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/kit/sling_rig.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"
#include "slingshot/side_view_aim.hpp"
#include "support/log_capture.hpp"
#include "support/queued_input.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"

class GameController;

namespace arcadetest {

inline constexpr double kFrame = 0.02;
// The level-1 board: centre, ring width, and where a stone touching its
// front has its centre (ring discs 0.1 thick around x 0.06).
inline constexpr float kBoardCentreY = 6.0f;
inline constexpr float kRingWidth = 0.3f;
inline constexpr float kBoardFront = 0.06f + 0.05f + scenes::kStoneHitRadius;

using pwtest::ResetGameManager;

struct LevelOptions {
    bool skipHelp = true;
    int stones = 0;  // > 0: the scene grants this many instead of the level's
    std::function<void(pw::World&)> beforeLoad;
    std::function<void(pw::World&)> afterLoad;  // before the first frame
};

class ModeSceneTest : public ::testing::Test {
  protected:
    ModeSceneTest() { ResetGameManager(); }
    ~ModeSceneTest() override {
        world.reset();
        ResetGameManager();
    }

    // Builds `scene` in a fresh world and runs two frames (start-up, then
    // play with the first stone loaded). `skipKey`: the preference that
    // skips its start panel.
    void StartScene(const char* scene, const char* skipKey, const LevelOptions& options, int mode,
                    int level = 0) {
        world.reset();
        pw::Random::Seed(11);
        world = std::make_unique<pw::World>();
        world->SetDataFolder(dir.path().string());
        scenes::RegisterScenes(*world);
        if (options.skipHelp) world->prefs().SetInt(skipKey, 1);
        // The slingshot the mode or level asks for, as a player who bought it has it.
        if (const auto required = frontend::RequiredSlingshot(mode, level))
            world->prefs().SetInt(PrefKeys::SlingShot, required->slingshot);
        if (options.beforeLoad) options.beforeLoad(*world);
        input_.FeedInto(*world);
        ASSERT_TRUE(world->LoadSceneNow(scene));
        if (options.afterLoad) options.afterLoad(*world);
        Frames(2);
    }

    void Frame() { world->Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs frames until `done` holds (at most `limit`); false if it never does.
    bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Pointer(pw::InputEvent::Type type, pw::Vector2 at) {
        input_.Pointer(type, {at.x, at.y});
        Frame();
    }
    // Any event (a key, a pad's), applied at the start of the next frame.
    void Queue(const pw::InputEvent& event) { input_.Push(event); }

    // A key's press or release in the next frame (which it then runs).
    void KeyEvent(pw::Key key, bool down) {
        input_.Key(key, down);
        Frame();
    }
    void TapKey(pw::Key key) {
        KeyEvent(key, true);
        KeyEvent(key, false);
    }

    // A tap on the widget named `name` through the pointer, as a player's
    // finger would make it; false when no such widget can be pressed.
    bool Press(const char* name) {
        const auto at = pw::WidgetPressPoint(*world, name);
        if (!at) return false;
        Pointer(pw::InputEvent::Type::Down, {at->x, at->y});
        Pointer(pw::InputEvent::Type::Up, {at->x, at->y});
        return true;
    }

    GameController& match();
    Shooter& shooter() { return *world->FindComponent<Shooter>(); }
    pw::PreferenceStore& prefs() { return world->prefs(); }
    bool Active(const pw::Ref<pw::SceneObject>& object) const {
        return object && object->activeInHierarchy();
    }
    bool Active(const char* name) const { return static_cast<bool>(world->Find(name)); }
    std::string TextOf(const pw::Ref<pw::Text>& text) const { return text ? text->text : "<none>"; }

    // Switches to the side view unless it is showing already.
    void ToSideView();

    // The camera the player sees the level through.
    pw::Camera& lens();
    // Which meshes a view rectangle takes in: only those drawn now (the
    // object active, the renderer enabled), or every one with a mesh.
    enum class Meshes { Drawn, All };
    // The union of the view rectangles, through lens(), of the meshes at and
    // under `root`; none when no mesh shows in front of the camera.
    std::optional<pw::ViewportRect> RectOf(const pw::SceneObject& root,
                                           Meshes which = Meshes::Drawn);

    // Throws in the side view through (x, y) of the plane of flight at
    // horizontal speed `vx`, then runs until the flight has ended and the
    // next stone is loaded (1.2 s of play later).
    void ThrowThrough(float x, float y, float vx = -30.0f) {
        ToSideView();
        Frame();
        const int outcomesBefore = outcomes_;
        Pointer(pw::InputEvent::Type::Down, {0.5f, 0.5f});
        SideViewAim aim{x, y, vx};
        const float g = world->Service<pw::PhysicsWorld>().gravity().magnitude();
        pw::Vector2 at{0.5f, 0.5f};
        for (int i = 0; i < 10; ++i) {
            at = aim.Pointer(shooter().currentArrow->transform().position(), g, scenes::kStoneMass);
            Pointer(pw::InputEvent::Type::Move, at);
        }
        Frames(30);
        Pointer(pw::InputEvent::Type::Up, at);
        ASSERT_TRUE(RunUntil([&] { return outcomes_ > outcomesBefore; }, 600))
            << "the flight never ended";
        Frames(60);
    }
    // A throw at the middle of ring `score`'s band, above the centre.
    void ThrowAtRing(int score) {
        const float radius = kRingWidth * static_cast<float>(10 - score) + kRingWidth / 2;
        ThrowThrough(kBoardFront, kBoardCentreY + radius);
    }
    // A throw at the foot of the board's pole: a miss.
    void ThrowAtPole() { ThrowThrough(0.45f, 1.2f); }

    int hits() const { return hits_; }
    int fails() const { return fails_; }

    pwtest::TempDir dir;
    pwtest::LogCapture log;
    std::unique_ptr<pw::World> world;

  private:
    pwtest::QueuedInput input_;
    int outcomes_ = 0, hits_ = 0, fails_ = 0;
    pw::Event<int, float>::Token hitToken_ = Arrow::OnHit.Subscribe([this](int, float) {
        ++outcomes_;
        ++hits_;
    });
    pw::Event<>::Token failToken_ = Arrow::OnFail.Subscribe([this] {
        ++outcomes_;
        ++fails_;
    });

  public:
    ModeSceneTest(const ModeSceneTest&) = delete;
    ModeSceneTest& operator=(const ModeSceneTest&) = delete;
    void TearDown() override {
        Arrow::OnHit.Unsubscribe(hitToken_);
        Arrow::OnFail.Unsubscribe(failToken_);
    }
};

class ArcadeTest : public ModeSceneTest {
  protected:
    // Builds "1_Arcade" at `level`.
    void StartLevel(int level, LevelOptions options) {
        GameManager::Instance().selected_level = level;
        if (options.stones > 0) {
            const int stones = options.stones;
            auto after = options.afterLoad;
            options.afterLoad = [stones, after](pw::World& w) {
                w.FindComponent<ControllerArcade>()->startArrowsCount = stones;
                if (after) after(w);
            };
        }
        StartScene("1_Arcade", PrefKeys::ArcadeSkipHelp, options, frontend::kModeArcade, level);
    }
    void StartLevel(int level, int stones = 0) {
        LevelOptions options;
        options.stones = stones;
        StartLevel(level, options);
    }
    ControllerArcade& arcade() { return *world->FindComponent<ControllerArcade>(); }
};

}  // namespace arcadetest
