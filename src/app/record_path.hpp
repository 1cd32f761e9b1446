#pragma once
// Checks --record's path at the start: the recording is written at quit, so
// a path that names one of the player's data files would replace the save,
// and one that cannot be written would lose the run's recording.

#include <string>
#include <vector>

namespace app {

// The data file (one of `dataFiles`, names inside `dataFolder`) that a
// recording written to `recordPath` would replace, or "" when it names none.
// Links, "..", and other names of the same file are seen through; the
// companions SQLite and the log keep beside a data file count as data files.
std::string DataFileNamedBy(const std::string& recordPath, const std::string& dataFolder,
                            const std::vector<std::string>& dataFiles);

// Why a recording could not be written to `recordPath` when the run ends,
// or "" when nothing stands in its way now: its folder is missing, is not a
// folder or may not be written to, or the path names a folder or a file
// that may not be written to. Checked at the start, so a long run is not
// played for a recording that is lost at its end.
std::string RecordPathProblem(const std::string& recordPath);

}  // namespace app
