// Watching a run: the recorded level-1 win (28 points, three throws) plays
// to its score in a live world with the banner over it; the viewer's own
// pointer, keys and pad do nothing to it, Escape or the pad's B stops it
// midway; and none of it is the viewer's (no coins, no unlock, no best).

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/verify/run_replay.hpp"
#include "app/watch/watch_run.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_event.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"
#include "scenes/kit/watch_banner.hpp"
#include "scenes/scene_list.hpp"
#include "support/log_capture.hpp"

namespace {

constexpr std::int64_t kRecordedScore = 28;

app::RunReplay RecordedWin() {
    std::ifstream in(PW_TEST_RUNS_DIR "/arcade_level1_won.run");
    std::stringstream text;
    text << in.rdbuf();
    app::RunReplayParse parsed = app::ParseRunReplay(text.str());
    EXPECT_TRUE(parsed.run) << parsed.error;
    return parsed.run ? *parsed.run : app::RunReplay{};
}

pw::InputEvent KeyDown(pw::Key key) {
    pw::InputEvent e;
    e.type = pw::InputEvent::Type::Key;
    e.key = key;
    e.pressed = true;
    return e;
}

pw::InputEvent PadDown(pw::PadButton button) {
    pw::InputEvent e;
    e.type = pw::InputEvent::Type::PadButton;
    e.button = button;
    e.pressed = true;
    return e;
}

pw::InputEvent Pointer(pw::InputEvent::Type type, float x, float y) {
    pw::InputEvent e;
    e.type = type;
    e.point = {x, y};
    return e;
}

// What the viewer's hands do on frame `frame` (counted from 0).
using Hands = std::function<void(long frame, pw::Input& own)>;

struct WatchCase {
    const char* name;
    Hands hands;
    bool ends;  // else stopped at frame 300
};

void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

class WatchRun : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchRun, PlaysTheRecordedWinUnlessTheViewerStopsIt) {
    const WatchCase& c = GetParam();
    pwtest::LogCapture log;
    const app::RunReplay run = RecordedWin();
    pw::World world;
    scenes::RegisterScenes(world);
    long frame = 0;
    app::WatchHooks hooks;
    hooks.pumpOwn = [&](double, pw::Input& own) {
        if (c.hands) c.hands(frame, own);
        ++frame;
        return true;
    };
    std::string banner;
    hooks.afterFrame = [&](double) {
        if (!banner.empty()) return;
        if (const pw::SceneObject* o = world.Find(scenes::kWatchBannerName).get())
            banner = o->GetComponent<pw::Text>()->text;
    };
    const app::WatchedRun watched = app::WatchRun(world, run, app::WatchBanner("Ann", "28"), hooks);

    EXPECT_EQ(banner, "WATCHING: Ann, 28");
    EXPECT_TRUE(watched.started);
    EXPECT_FALSE(GameManager::Instance().watching) << "the flag is put back";
    if (c.ends) {
        EXPECT_TRUE(watched.ended);
        EXPECT_FALSE(watched.stopped);
        EXPECT_EQ(watched.score, kRecordedScore);
        // The win is watched, not paid: no coins, no unlock, no best.
        EXPECT_TRUE(log.contains("watched level 1 complete: score 28"));
        EXPECT_FALSE(log.contains("coins paid"));
        EXPECT_EQ(world.prefs().GetInt(PrefKeys::TotalCash), 0);
        EXPECT_EQ(world.prefs().GetInt(PrefKeys::unlock_level), 0);
        EXPECT_EQ(world.prefs().GetInt(PrefKeys::bs_arcade), 0);
    } else {
        EXPECT_TRUE(watched.stopped);
        EXPECT_FALSE(watched.ended);
        EXPECT_EQ(watched.frames, 300u) << "the frame of the press is the last";
        EXPECT_LT(watched.score, kRecordedScore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, WatchRun,
    ::testing::Values(WatchCase{"HandsOff", nullptr, true},
                      // A viewer pulling at the sling, pressing keys and the pad's A
                      // throughout: the run is the run's own.
                      WatchCase{"HandsBusy",
                                [](long frame, pw::Input& own) {
                                    if (frame % 40 == 0) {
                                        own.Apply(Pointer(pw::InputEvent::Type::Down, 0.3f, 0.3f));
                                        own.Apply(KeyDown(pw::Key::Space));
                                        own.Apply(PadDown(pw::PadButton::A));
                                    }
                                    if (frame % 40 == 20)
                                        own.Apply(Pointer(pw::InputEvent::Type::Up, 0.9f, 0.9f));
                                },
                                true},
                      WatchCase{"EscapeStops",
                                [](long frame, pw::Input& own) {
                                    if (frame == 299) own.Apply(KeyDown(pw::Key::Escape));
                                },
                                false},
                      WatchCase{"PadBStops",
                                [](long frame, pw::Input& own) {
                                    if (frame == 299) own.Apply(PadDown(pw::PadButton::B));
                                },
                                false}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

}  // namespace
