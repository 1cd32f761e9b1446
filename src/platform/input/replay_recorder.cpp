/*
 * Formats all recorded events into one string in memory and writes it in one go, telling a failed
 * open from a failed write.
 */
#include "platform/input/replay_recorder.hpp"

#include <fstream>

#include "platform/input/replay.hpp"

namespace pw {

bool ReplayRecorder::Save(const std::string& path, std::string* error) const {
    const auto fail = [&](const std::string& message) {
        if (error != nullptr) *error = message;
        return false;
    };
    // Opening already truncates, so when the write fails later the old contents are gone.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot open the replay file " + path + " for writing");
    const std::string text = FormatReplay(events_);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // close() flushes; a full disk shows up only here.
    if (!out) return fail("cannot write the replay file " + path);
    return true;
}

}  // namespace pw
