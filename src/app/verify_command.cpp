/*
 * Reads one replay file into memory, has CheckRun judge it against the claimed board and score,
 * and turns the verdict into one printed line and an exit status. A file that cannot be read ends
 * in the same refused line and status 1, before any match is replayed. The verify, leaderboard and
 * score options are dereferenced untested, so the caller must have set them.
 */
#include "app/verify_command.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/verify/run_check.hpp"
#include "platform/device/log.hpp"
#include "platform/input/replay.hpp"

namespace app {

// The file's text, read no further than one byte past the replay cap (the
// check refuses it then); false when it cannot be read.
bool ReadCapped(const std::string& path, std::string& text, std::string& problem) {
    struct stat st {};
    // Tested before opening, since opening a named pipe would block until a writer came. A failed
    // stat falls through, and the open below reports it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        problem = "the replay file " + path + " is not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot open the replay file " + path;
        return false;
    }
    std::string chunk(64 * 1024, '\0');
    // A short last read sets the fail bit but still has bytes to keep: 70000 bytes come as 65536,
    // then 4464, and the next read gets 0 and ends the loop.
    while (text.size() <= pw::kMaxReplayFileBytes &&
           (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end also sets the fail bit, so only the bad bit tells a real read error.
    if (in.bad()) {
        problem = "cannot read the replay file " + path;
        return false;
    }
    return true;
}

int VerifyRunCommand(const Options& options) {
    std::string text;
    std::string problem;
    if (!ReadCapped(*options.verifyRun, text, problem)) {
        std::printf("run refused: %s\n", problem.c_str());
        return 1;
    }
    // With --verbose the replayed match's outcome lines show as it plays.
    const int sink = options.verbose ? pw::Log::AddSink([](pw::LogLevel level,
                                                           std::string_view line) {
        if (level >= pw::LogLevel::Outcome) {
            std::fprintf(stderr, "%s\n", pw::Log::Format(level, line, pw::Log::Stamp()).c_str());
        }
    })
                                     : 0;
    const RunCheck check = CheckRun(text, *options.leaderboard, *options.score);
    if (options.verbose) pw::Log::RemoveSink(sink);
    if (check.accepted) {
        std::printf("run accepted: %s score %lld\n", check.leaderboard.c_str(),
                    static_cast<long long>(check.score));
        return 0;
    }
    std::printf("run refused: %s\n", check.reason.c_str());
    return 1;
}

}  // namespace app
