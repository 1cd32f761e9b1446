// Which window frames are drawn, with the real scenes run headless and the
// drawing counted: a menu that shows nothing new is not drawn again, a tap
// that changes it is; a lost screen is drawn again whatever it shows; a
// hidden window draws nothing; a picture that keeps changing is drawn less
// often once the player leaves the game alone; and a recorded game plays to
// the same end whether frames rest or not.

#include "app/frame_rest.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/input/input_event.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/graphics_settings.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/scene_dump.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/scene_list.hpp"
#include "support/log_capture.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr double kFrame = 0.02;

class FrameRestTest : public ::testing::Test {
  protected:
    FrameRestTest() {
        pwtest::ResetGameManager();
        pw::Random::Seed(5);
        world.SetDataFolder(dir.path().string());
        world.Service<pw::Screen>() = {1280, 720};
        scenes::RegisterScenes(world);
        world.SetInputFeeder([this](double, pw::Input& input) {
            for (const pw::InputEvent& e : queued_)
                input.Apply(e);
            queued_.clear();
        });
        world.SetRenderer([this] {
            if (!rest.ShouldDraw(world, signals)) return;
            ++drawn;
            rest.Drawn();
        });
    }
    ~FrameRestTest() override { pwtest::ResetGameManager(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    // Frames drawn while `n` frames run.
    int DrawnIn(int n) {
        const int before = drawn;
        Frames(n);
        return drawn - before;
    }
    void Pointer(pw::InputEvent::Type type, pw::ViewportPoint at) {
        queued_.push_back({0.0, type, at});
    }
    // A tap on a named widget, down in one frame and up in the next.
    void Press(const char* name) {
        const auto at = pw::WidgetPressPoint(world, name);
        ASSERT_TRUE(at) << name;
        Pointer(pw::InputEvent::Type::Down, *at);
        Frames(1);
        Pointer(pw::InputEvent::Type::Up, *at);
        Frames(1);
    }
    void OpenMenu() {
        ASSERT_TRUE(world.LoadSceneNow("0_Menu"));
        // The menu's first frames: built, laid out, any opening motion over.
        Frames(100);
    }

    pwtest::TempDir dir;
    pwtest::LogCapture log;
    pw::World world;
    app::FrameRest rest;
    app::RestSignals signals;
    int drawn = 0;

  private:
    std::vector<pw::InputEvent> queued_;
};

TEST_F(FrameRestTest, AMenuThatShowsNothingNewIsNotDrawnAndATapThatChangesItIs) {
    OpenMenu();
    EXPECT_GT(drawn, 0) << "the first frame is drawn";
    EXPECT_EQ(DrawnIn(100), 0) << "the idle menu is drawn again";
    // The pointer wandering over the bare background changes nothing shown.
    Pointer(pw::InputEvent::Type::Move, {0.5f, 0.62f});
    EXPECT_EQ(DrawnIn(1), 0);
    const int before = drawn;
    Press("switchSettings");
    ASSERT_TRUE(world.Find("panelSettings"));
    EXPECT_GT(drawn - before + DrawnIn(50), 0) << "the opened panel is never drawn";
    EXPECT_EQ(DrawnIn(100), 0) << "the open panel is drawn again and again";
}

// A graphics setting changes the picture's sharpness (and its particles)
// though nothing in the scene moves: the next frame is drawn, then it rests.
TEST_F(FrameRestTest, AGraphicsSettingChangedOnAnIdleMenuIsDrawnOnce) {
    OpenMenu();
    ASSERT_EQ(DrawnIn(20), 0);
    auto& graphics = world.Service<pw::GraphicsSettings>();
    const struct {
        const char* what;
        void (*change)(pw::GraphicsSettings&);
    } cases[] = {
        {"quality", [](pw::GraphicsSettings& g) { g.quality = pw::GraphicsQuality::Low; }},
        {"render scale", [](pw::GraphicsSettings& g) { g.renderScale = 0.7f; }},
        {"both back", [](pw::GraphicsSettings& g) { g = {}; }},
    };
    for (const auto& c : cases) {
        c.change(graphics);
        EXPECT_EQ(DrawnIn(1), 1) << c.what;
        EXPECT_EQ(DrawnIn(20), 0) << c.what << ": drawn again and again";
    }
}

TEST_F(FrameRestTest, ALostScreenIsDrawnAgainOnce) {
    OpenMenu();
    signals.screenLost = true;
    EXPECT_EQ(DrawnIn(1), 1);
    signals.screenLost = false;
    EXPECT_EQ(DrawnIn(50), 0);
}

TEST_F(FrameRestTest, AHiddenWindowDrawsNothingAndIsDrawnWhenItComesBack) {
    OpenMenu();
    signals.hidden = true;
    Press("switchSettings");
    EXPECT_EQ(DrawnIn(50), 0) << "a hidden window drew its changed picture";
    ASSERT_TRUE(world.Find("panelSettings")) << "the game stopped while hidden";
    signals.hidden = false;
    EXPECT_EQ(DrawnIn(1), 1) << "the window came back to an old picture";
    EXPECT_EQ(DrawnIn(50), 0);
}

TEST_F(FrameRestTest, AChangingPictureLeftAloneIsDrawnLessOftenUntilTheNextEvent) {
    OpenMenu();
    Press("Button_Shop_Open");
    // The store's models turn on their stands: every frame is new, and
    // drawn while the player is about.
    EXPECT_EQ(DrawnIn(50), 50);
    const int unattended = static_cast<int>(app::FrameRest::kIdleAfterSeconds / kFrame);
    Frames(unattended);
    const int frames = 100;
    const int idle = DrawnIn(frames);
    EXPECT_GT(idle, 0) << "the turning stopped being drawn";
    EXPECT_LE(idle, frames / 2) << "left alone, every frame is still drawn";
    Pointer(pw::InputEvent::Type::Move, {0.5f, 0.5f});
    EXPECT_EQ(DrawnIn(10), 10) << "an event did not bring back every frame";
}

TEST_F(FrameRestTest, WithRestingOffEveryFrameIsDrawn) {
    rest.SetEnabled(false);
    OpenMenu();
    EXPECT_EQ(DrawnIn(50), 50);
    rest.SetEnabled(true);
    EXPECT_EQ(DrawnIn(1), 1) << "the first rested frame has nothing to compare with";
    EXPECT_EQ(DrawnIn(50), 0);
}

// Level 1 won with three side-view throws (the replay the runner's own test
// plays), in frames of a fixed length.
constexpr const char* kWinningReplay =
    "0.30 press StartPlay\n"
    "0.60 press SwitchViewMode\n"
    "1.50 down 0.50 0.50\n1.70 move 0.62 0.45\n2.60 up 0.62 0.45\n"
    "5.50 down 0.50 0.50\n5.70 move 0.62 0.45\n6.60 up 0.62 0.45\n"
    "9.50 down 0.50 0.50\n9.70 move 0.62 0.45\n10.60 up 0.62 0.45\n";

struct Played {
    std::string dump;
    std::vector<std::string> outcomes;
    int drawn = 0;
};

// Plays the replay in a fresh world; `resting` on: frames go through the
// rest, off: every frame's interface is built, as a renderer builds it.
Played PlayWinningReplay(bool resting) {
    pwtest::ResetGameManager();
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    pw::Random::Seed(5);
    pw::World world;
    world.SetDataFolder(dir.path().string());
    world.Service<pw::Screen>() = {1280, 720};
    scenes::RegisterScenes(world);
    GameManager::Instance().selected_level = 1;
    if (const auto sling = frontend::RequiredSlingshot(frontend::kModeArcade, 1))
        world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
    pw::ReplayParseResult replay = pw::ParseReplay(kWinningReplay);
    EXPECT_TRUE(replay.ok) << replay.error;
    pw::ScriptedInput script(std::move(replay.events));
    script.SetPressResolver([&world](std::string_view name, std::string& problem) {
        return pw::WidgetPressPoint(world, name, &problem);
    });
    world.SetInputFeeder([&](double at, pw::Input& input) { script.Feed(at, input); });
    app::FrameRest rest;
    Played played;
    world.SetRenderer([&] {
        if (!resting) {
            if (auto* list = world.FindService<pw::DrawList2D>()) list->Refresh();
            ++played.drawn;
            return;
        }
        if (!rest.ShouldDraw(world, {})) return;
        ++played.drawn;
        rest.Drawn();
    });
    EXPECT_TRUE(world.LoadSceneNow("1_Arcade"));
    for (int i = 0; i < 1000; ++i)
        world.Frame(0.0166);
    played.dump = pw::SceneDumpJson(world);
    for (const auto& line : log.lines())
        if (line.level == pw::LogLevel::Outcome) played.outcomes.push_back(line.text);
    pwtest::ResetGameManager();
    return played;
}

TEST(FrameRestReplay, ARecordedGameEndsTheSameWithFramesRestingOrNot) {
    const Played rested = PlayWinningReplay(true);
    const Played full = PlayWinningReplay(false);
    EXPECT_LT(rested.drawn, full.drawn) << "no frame rested: the comparison shows nothing";
    EXPECT_EQ(rested.outcomes, full.outcomes);
    EXPECT_NE(std::find(full.outcomes.begin(), full.outcomes.end(),
                        "level 1 complete: score 28, 25 coins paid"),
              full.outcomes.end())
        << "the replay did not win level 1";
    EXPECT_EQ(rested.dump, full.dump) << "resting changed the state of the game";
}

}  // namespace
