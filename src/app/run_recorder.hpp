#pragma once
// Records, in memory, every match played in a mode with a board of its own
// (an Arcade level 1-20, Time Attack, Distance), from the build of its scene
// to its result: the run's header (version, seed, mode, level, board and
// the player's state that changes what the input does), the frame times and
// the events of that match only. When the match ends the run replay goes to
// the world's FinishedRuns with its score. A scene left before its match
// ends drops its run.

#include <string>

#include "app/verify/run_replay.hpp"
#include "platform/input/input_event.hpp"

namespace pw {
class World;
}

namespace app {

class RunRecorder {
  public:
    // Watches the world's scene builds from now on.
    explicit RunRecorder(pw::World& world);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // At the start of every frame, before its events.
    void BeginFrame();
    // Every event the input takes, its time the frame's start.
    void Record(const pw::InputEvent& event);
    // After every frame, with the seconds it lasted.
    void EndFrame(double seconds);

    bool recording() const { return active_; }

  private:
    void SceneBuilt(const std::string& scene);
    bool InRun() const;

    pw::World& world_;
    bool active_ = false;
    bool stateTaken_ = false;
    long buildFrame_ = -1;
    RunReplay run_;
};

}  // namespace app
