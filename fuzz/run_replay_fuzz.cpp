// The run-replay reader (the header a run is proven by, its frame times and
// events) on arbitrary text: no crash, and every run it accepts is written
// out to a text that reads back as the same run, the same text each time.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/verify/run_replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::RunReplayParse parsed = app::ParseRunReplay(text);
    if (!parsed.run) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    const app::RunReplay& run = *parsed.run;
    if (run.frameTimes.empty() || run.frameCount == 0 || run.frameCount > pw::kMaxReplayFrames)
        std::abort();
    if (run.header.leaderboard != app::LeaderboardFor(run.header.mode, run.header.level))
        std::abort();
    const std::string written = app::FormatRunReplay(run);
    const app::RunReplayParse again = app::ParseRunReplay(written);
    if (!again.run) std::abort();
    const app::RunHeader& a = again.run->header;
    const app::RunHeader& b = run.header;
    if (a.version != b.version || a.seed != b.seed || a.mode != b.mode || a.level != b.level ||
        a.random != b.random || a.clockTime != b.clockTime || a.clockStart != b.clockStart ||
        a.clockPhysics != b.clockPhysics || a.sensitivity != b.sensitivity ||
        a.slingshot != b.slingshot || a.bindings != b.bindings ||
        again.run->frameCount != run.frameCount || again.run->events.size() != run.events.size())
        std::abort();
    for (std::size_t i = 0; i < run.events.size(); ++i) {
        if (again.run->events[i].time != run.events[i].time) std::abort();
    }
    if (app::FormatRunReplay(*again.run) != written) std::abort();
    return 0;
}
