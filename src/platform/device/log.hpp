#pragma once
// The device's log: information, warning, outcome and error lines.
//
// Information lines are per-frame detail; warnings and errors report trouble;
// outcome lines tell what happened in the game (a match state change, a
// flight's result, a level's result) so that a run can be checked from its
// log alone.
//
// Every line goes to the log file once one is opened. The terminal (stderr)
// shows warnings, outcome and error lines only, unless it is asked to show
// information lines too (`SetTerminalLevel`), so a player's terminal stays
// quiet while the file keeps the detail. The file is bounded: when it grows
// past its cap it is moved to "PATH.1" (replacing an older one) and a fresh
// file is started.
//
// Lines carry the frame number and the game time (seconds of unscaled time
// since the run began) instead of the wall clock, so two runs of the same
// replay write identical logs that compare line by line.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pw {

enum class LogLevel { Info, Warning, Outcome, Error };

// Where a line stands in the run: set by the world each frame.
struct LogStamp {
    long frame = 0;
    double time = 0.0;
};

class Log {
  public:
    // A log file grows to this many bytes before it is rotated.
    static constexpr std::size_t kDefaultFileCap = 1024 * 1024;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Outcome(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // The frame and game time printed on each line.
    static void SetStamp(LogStamp stamp);
    static LogStamp Stamp();

    // Also append every line to this file (the log file of the data folder),
    // rotating it to "PATH.1" whenever it would pass `capBytes`. Returns
    // false, with an error line on stderr, when it cannot be opened.
    static bool OpenFile(const std::string& path, std::size_t capBytes = kDefaultFileCap);
    static void CloseFile();
    // Moves an existing file at `path` to "PATH.1" (a new run's fresh start).
    static void RotateFile(const std::string& path);

    // The lowest level shown on stderr: Warning by default, Info when the
    // player asks for detail.
    static void SetTerminalLevel(LogLevel lowest);
    // Silence stderr (tests that expect errors keep their output readable).
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();

    // An observer of every line; returns an id for RemoveSink. Tests use
    // this to count error lines.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The text of one line as it is printed: "[frame 12 t=0.240] I message".
    static std::string Format(LogLevel level, std::string_view message, LogStamp stamp);
};

}  // namespace pw
