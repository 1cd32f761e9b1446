#pragma once
// The device's log: information, warning, outcome and error lines.
//
// Information lines are per-frame detail; warnings and errors report trouble;
// outcome lines tell what happened in the game (a match state change, a
// flight's result, a level's result) so that a run can be checked from its
// log alone.
//
// Every line goes to stderr and, once a log file is opened, to that file.
// Lines on stderr carry the frame number and the game time (seconds of
// unscaled time since the run began) instead of the wall clock, so two runs
// of the same replay print identical logs that compare line by line.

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
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Outcome(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // The frame and game time printed on each line.
    static void SetStamp(LogStamp stamp);
    static LogStamp Stamp();

    // Also append every line to this file (the log file of the data folder).
    // Returns false, with an error line on stderr, when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Silence stderr (tests that expect errors keep their output readable).
    static void SetStderrEnabled(bool enabled);

    // An observer of every line; returns an id for RemoveSink. Tests use
    // this to count error lines.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The text of one line as it is printed: "[frame 12 t=0.240] I message".
    static std::string Format(LogLevel level, std::string_view message, LogStamp stamp);
};

}  // namespace pw
