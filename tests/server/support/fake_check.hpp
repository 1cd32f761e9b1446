#pragma once
// A stand-in for the game's run check, for tests of the queue: its
// "replay" is a few lines that say what the run made,
//     version test-1
//     board pellwick_arcade_level_1
//     score 120
//     end
// It refuses another version and a text without its "end" (cut short), and
// otherwise reports the board and score written, as the real check reports
// what the replay made.

#include <sstream>
#include <string>

#include "server/verify/worker.hpp"

namespace pwtest {

inline std::string FakeReplay(const std::string& board, long long score,
                              const std::string& version = "test-1", bool complete = true) {
    std::string text =
        "version " + version + "\nboard " + board + "\nscore " + std::to_string(score) + "\n";
    if (complete) text += "end\n";
    return text;
}

inline pw::server::CheckResult FakeCheck(std::string_view replay, std::string_view, std::int64_t) {
    std::istringstream lines{std::string(replay)};
    std::string word;
    std::string version;
    pw::server::CheckResult result;
    bool complete = false;
    while (lines >> word) {
        if (word == "version") lines >> version;
        if (word == "board") lines >> result.leaderboard;
        if (word == "score") lines >> result.score;
        if (word == "end") complete = true;
    }
    if (version != "test-1") {
        result.reason = "the replay is from game version " + version;
        return result;
    }
    if (!complete) {
        result.reason = "the replay ends early";
        return result;
    }
    result.accepted = true;
    return result;
}

}  // namespace pwtest
