#pragma once
// The runner's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bot_hands.hpp"

namespace app {

struct Options {
    bool headless = false;
    bool listScenes = false;
    bool help = false;
    std::optional<std::string> scene;
    std::optional<int> level;              // the Arcade level to play (any whole number)
    bool debug = false;                    // developer controls in the game scenes
    bool autoplay = false;                 // a player made of code plays the game scene
    Hands autoplayHands = Hands::Pointer;  // what it plays with (--autoplay-with)
    std::optional<long> frames;            // quit normally after this many frames
    std::optional<double> fixedDt;         // seconds per frame, for repeatable runs
    std::optional<std::uint64_t> seed;
    std::optional<std::string> replay;
    std::optional<std::string> record;
    // The run replay of each finished match in a mode with a board (the
    // last one stays in the file).
    std::optional<std::string> recordRun;
    // Checks a run replay against a board and a claimed score, and quits.
    std::optional<std::string> verifyRun;
    std::optional<std::string> leaderboard;
    std::optional<std::int64_t> score;
    // Watches a run replay in a window of its own (or headless), and quits:
    // what the leaderboard panel's WATCH starts.
    std::optional<std::string> watchRun;
    std::optional<std::string> watchBanner;  // the text over the run
    std::optional<std::string> dump;         // JSON of the scene, written after the last frame
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;  // PNG of the last frame, written at the end
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullScreen = false;
    // Frame pacing: frames a second for the limiter, 0 = uncapped.
    std::optional<int> fps;
    // Also show information lines on the terminal.
    bool verbose = false;
    // The online-services server ("http://HOST[:PORT]" or https); none: the
    // local stand-ins.
    std::optional<std::string> services;
};

struct ParseResult {
    std::optional<Options> options;  // empty on a bad command line
    std::string error;               // what was wrong
};

// Accepts "--name value" and "--name=value".
ParseResult ParseOptions(const std::vector<std::string>& args);

// One usage line (and the options) for the terminal.
std::string UsageText();

}  // namespace app
