// The replay-file parser on arbitrary text: no crash, and every replay it
// accepts comes back as the same events after being written out again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input/replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pw::ReplayParseResult parsed = pw::ParseReplay(text);
    if (!parsed.ok) {
        if (parsed.error.empty() || !parsed.events.empty()) std::abort();
        return 0;
    }
    std::string written;
    for (const pw::InputEvent& event : parsed.events)
        written += pw::FormatReplayEvent(event) + "\n";
    const pw::ReplayParseResult again = pw::ParseReplay(written);
    if (!again.ok || again.events.size() != parsed.events.size()) std::abort();
    // Written out a second time, the text is the same: formatting is stable.
    std::string rewritten;
    for (const pw::InputEvent& event : again.events)
        rewritten += pw::FormatReplayEvent(event) + "\n";
    if (rewritten != written) std::abort();
    return 0;
}
