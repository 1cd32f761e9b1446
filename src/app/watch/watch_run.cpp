/*
 * Replays a recorded run in a live world frame by frame, feeding the game the recorded events
 * while the viewer's input goes to a separate object that can only stop the watch. The starting
 * state is applied before the scene is built, and the input feeder is installed before the first
 * frame. The score is read as soon as play ends, then the result may linger on screen.
 */
#include "app/watch/watch_run.hpp"

#include "app/verify/match_result.hpp"
#include "app/verify/run_check.hpp"
#include "game_state/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/kit/watch_banner.hpp"

namespace app {
namespace {

// The flag is set for the watch and put back however it ends.
class WatchingFlag {
  public:
    WatchingFlag() : was_(GameManager::Instance().watching) {
        GameManager::Instance().watching = true;
    }
    // Restoring in the destructor covers the early return for a scene that fails to load as well
    // as the normal end.
    ~WatchingFlag() { GameManager::Instance().watching = was_; }
    WatchingFlag(const WatchingFlag&) = delete;
    WatchingFlag& operator=(const WatchingFlag&) = delete;

  private:
    bool was_;
};

bool AsksToStop(const pw::Input& own) {
    return own.KeyWentDown(pw::Key::Escape) || own.PadButtonWentDown(pw::PadButton::B);
}

}  // namespace

std::string WatchBanner(const std::string& name, const std::string& score) {
    return "WATCHING: " + name + ", " + score;
}

WatchedRun WatchRun(pw::World& world, const RunReplay& run, const std::string& banner,
                    WatchHooks hooks) {
    const RunHeader& h = run.header;
    WatchingFlag watching;
    ApplyRunStart(world, h);

    pw::ScriptedInput script(run.events);
    script.SetPressResolver([&world](std::string_view name, std::string& problem) {
        return pw::WidgetPressPoint(world, name, &problem);
    });
    pw::Input own;
    bool stop = false;
    const double origin = h.clockStart;
    // The feeder holds references to locals of this function, so it must be taken off the world
    // before each return. A stop noticed here lets the current frame finish; the loops test it
    // afterwards.
    world.SetInputFeeder([&](double frameStart, pw::Input& input) {
        own.BeginFrame();
        if (hooks.pumpOwn && !hooks.pumpOwn(frameStart, own)) stop = true;
        if (AsksToStop(own)) stop = true;
        // Only the run's own events reach the game.
        script.Feed(frameStart - origin, input);
    });

    WatchedRun watched;
    if (!world.LoadSceneNow(SceneOfRunMode(h.mode))) {
        world.SetInputFeeder(nullptr);
        return watched;
    }
    watched.started = true;
    ApplyRunSensitivity(h);
    scenes::AddWatchBanner(world, banner);
    double last = 1.0 / 60.0;
    // Each entry stands for several frames of equal length: a count of 3 at 0.02 seconds steps the
    // world three times.
    for (const pw::FrameTimeRun& frames : run.frameTimes) {
        for (std::uint64_t i = 0; i < frames.count && !watched.ended && !stop; ++i) {
            world.Frame(frames.seconds);
            last = frames.seconds;
            ++watched.frames;
            if (hooks.afterFrame) hooks.afterFrame(frames.seconds);
            watched.ended = MatchOver();
        }
        // The inner loop's test leaves only the current entry, so the outer loop has to be left
        // here too.
        if (watched.ended || stop) break;
    }
    watched.score = MatchScore(world, h.mode).value_or(0);
    // A match that ends in the very frame the viewer stops counts as ended, not stopped.
    watched.stopped = stop && !watched.ended;
    // The result on screen a while, still stoppable.
    for (double shown = 0.0; watched.ended && !stop && last > 0.0 && shown < hooks.lingerSeconds;
         shown += last) {
        // With a last frame of 0.5 seconds and a linger of 2.5, five frames are shown. They are
        // not added to the frame count, and a zero-length last frame skips the linger, which would
        // otherwise never finish.
        world.Frame(last);
        if (hooks.afterFrame) hooks.afterFrame(last);
    }
    world.SetInputFeeder(nullptr);
    return watched;
}

}  // namespace app
