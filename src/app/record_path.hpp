#pragma once
// Keeps --record from naming one of the player's data files: the recording
// is written at quit and would replace the save.

#include <string>
#include <vector>

namespace app {

// The data file (one of `dataFiles`, names inside `dataFolder`) that a
// recording written to `recordPath` would replace, or "" when it names none.
// Links, "..", and other names of the same file are seen through; the
// companions SQLite and the log keep beside a data file count as data files.
std::string DataFileNamedBy(const std::string& recordPath, const std::string& dataFolder,
                            const std::vector<std::string>& dataFiles);

}  // namespace app
