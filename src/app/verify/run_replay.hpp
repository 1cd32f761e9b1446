#pragma once
// A run replay: one finished match with what it needs to be played again
// away from the player's machine (the replay text's `run` header, its frame
// times and its events; the text's layout is described in
// platform/input/replay.hpp). The header says which game version played it,
// the mode and level, the board its score is for, and every piece of the
// player's state that changes what the same input does: the random
// generators, the clocks, the equipped slingshot, the sensitivity, whether
// the start panel showed, and the pull settings.
//
// The header lines, each once, in this order when written:
//
//     run version 0.22.0                    # the game that played the run
//     run seed 5                            # the session's seed (for people)
//     run mode arcade                       # arcade, time_attack or distance
//     run level 1                           # Arcade only: 1 to 20
//     run board pellwick_arcade_level_1     # the board of that mode and level
//     run random 1234567                    # the game's generator at the start
//     run effect_random 7654321             # the effects' generator
//     run clock_time 12.5                   # scaled seconds at the start
//     run clock_start 14.25                 # unscaled start of the first frame
//     run clock_physics 0.0125              # scaled time not yet stepped
//     run clock_scale 1                     # the time scale as the scene is built
//     run slingshot 1                       # equipped: 1 to 3, 0 none yet
//     run sensitivity 2.5                   # the aim's sensitivity setting
//     run skip_help 1                       # 1: the start panel was skipped
//     run toggle_pull 0                     # 1: a press starts a pull, the next throws
//     run stick_sensitivity 100             # percent
//     run interface_scale 100               # percent: where the interface's widgets lie
//     run bindings pull=space/a/righttrigger;view=v/y/;...
//                                           # each action's keys/buttons/axes (names
//                                           #   as in events, `,` between several)
//     run screen_width 1280                 # the screen's size in pixels, which
//     run screen_height 720                 #   places the interface and the aim
//
// Event times count from the start of the run's first frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_bindings.hpp"
#include "platform/input/input_event.hpp"
#include "platform/input/replay.hpp"

namespace app {

enum class RunMode { Arcade = 1, TimeAttack = 2, Distance = 3 };

inline constexpr int kRunArcadeLevels = 20;

struct RunHeader {
    std::string version;
    std::uint64_t seed = 0;
    RunMode mode = RunMode::Arcade;
    int level = 0;  // Arcade 1..20; 0 in the other modes
    std::string leaderboard;
    std::uint64_t random = 0;
    std::uint64_t effectRandom = 0;
    double clockTime = 0.0;
    double clockStart = 0.0;
    double clockPhysics = 0.0;
    float clockScale = 1.0f;
    int slingshot = 1;
    float sensitivity = 2.5f;
    bool skipHelp = true;
    bool togglePull = false;
    int stickSensitivity = 100;
    int interfaceScale = 100;
    // The keys and pad buttons of each action (the drag's tuning is the game's).
    pw::InputBindings bindings = pw::DefaultBindings();
    int screenWidth = 1920;
    int screenHeight = 1080;
};

struct RunReplay {
    RunHeader header;
    std::vector<pw::FrameTimeRun> frameTimes;
    std::uint64_t frameCount = 0;
    std::vector<pw::InputEvent> events;
};

struct RunReplayParse {
    std::optional<RunReplay> run;  // empty when the text is refused
    std::string error;             // "replay line 4: bad level '21' (1 to 20)"
    int errorLine = 0;             // 1-based; 0 when the whole text is at fault
};

// The board of a mode and level: "pellwick_arcade_level_N" (N = 1..20),
// "pellwick_time_attack", "pellwick_distance"; "" for an Arcade level
// outside 1..20.
std::string LeaderboardFor(RunMode mode, int level);
// "arcade", "time_attack", "distance".
const char* RunModeName(RunMode mode);

// Parses a run replay; refuses a text without a complete header, frame
// times and its `end` line, naming the first bad line.
RunReplayParse ParseRunReplay(std::string_view text);
// "pull=space/a/righttrigger;aim_up=up/dpup/;...": every action's keys,
// buttons and axes, one field; and back (none when a name is unknown, an
// action comes twice or a part is missing).
std::string FormatBindings(const pw::InputBindings& bindings);
std::optional<pw::InputBindings> ParseBindings(std::string_view text);

// The text ParseRunReplay reads back as the same run.
std::string FormatRunReplay(const RunReplay& run);

}  // namespace app
