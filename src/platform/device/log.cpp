/*
 * Turns each message into one stamped line and offers it to three outputs: stderr if the level is
 * high enough, the log file if one is open, and the registered sinks. The level helpers all go
 * through Write, which uses the current stamp, so SetStamp must run before the lines of a frame
 * are logged. Settings, file and sinks live in one shared LogState. The file's length is tracked
 * in memory, and that count decides when WriteToFile rotates.
 */
#include "platform/device/log.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace pw {
namespace {

struct LogState {
    LogStamp stamp;
    bool stderrEnabled = true;
    LogLevel terminalLevel = LogLevel::Warning;
    std::unique_ptr<std::ofstream> file;
    std::string filePath;
    std::size_t fileCap = Log::kDefaultFileCap;
    std::size_t fileBytes = 0;
    std::map<int, Log::Sink> sinks;
    int nextSinkId = 1;
};

// Built on first use, so a log call made during another file's static initialisation finds it
// ready.
LogState& State() {
    static LogState state;
    return state;
}

char LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return 'W';
        case LogLevel::Outcome:
            return 'O';
        case LogLevel::Error:
            return 'E';
        default:
            return 'I';
    }
}

std::string RotatedPath(const std::string& path) {
    return path + ".1";
}

// Opens `path` for appending (or empties it) and notes how long it already is.
bool OpenAppend(LogState& s, const std::string& path, std::ios::openmode mode = std::ios::app) {
    // The new stream is opened before the state is touched, so a failed open changes nothing in
    // `s`. Both callers have already dropped the old stream by then, which leaves no file open.
    auto file = std::make_unique<std::ofstream>(path, mode);
    if (!*file) return false;
    std::error_code ignored;
    const auto size = std::filesystem::file_size(path, ignored);
    // Bytes already in the file count towards the cap, so appending to a long log rotates it
    // sooner.
    s.fileBytes = ignored ? 0 : static_cast<std::size_t>(size);
    s.file = std::move(file);
    s.filePath = path;
    return true;
}

// Writes one line to the file, rotating first when it would pass the cap.
void WriteToFile(LogState& s, const std::string& line) {
    if (!s.file || !*s.file) return;
    const std::size_t bytes = line.size() + 1;
    // With a cap of 100 and 90 bytes written, a line of 9 characters makes exactly 100 with its
    // newline and still fits; one of 10 makes 101 and rotates first. An empty file is not rotated,
    // so a line longer than the cap is written whole.
    if (s.fileBytes > 0 && s.fileBytes + bytes > s.fileCap) {
        // Closed before the move, because an open stream would go on writing to the renamed file.
        s.file.reset();
        Log::RotateFile(s.filePath);
        // Emptied even when the move failed, so the file stays bounded.
        if (!OpenAppend(s, s.filePath, std::ios::trunc)) return;
    }
    *s.file << line << '\n';
    // Flushed per line, so the lines before a crash have already left the process.
    s.file->flush();
    s.fileBytes += bytes;
}

}  // namespace

std::string Log::Format(LogLevel level, std::string_view message, LogStamp stamp) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[frame %ld t=%.3f] %c ", stamp.frame, stamp.time,
                  LevelLetter(level));
    std::string line(prefix);
    line.reserve(line.size() + message.size());
    // A message may carry outside text (a network's failure message, a
    // player's name): its control characters are written as escapes, so it
    // can neither break its line nor fake the next one.
    for (const char ch : message) {
        // Where plain char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the
        // test for values below 0x20. As unsigned it is 195 and is copied unchanged, while an
        // escape byte becomes the four characters \x1b.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '\n') {
            line += "\\n";
        } else if (byte == '\r') {
            line += "\\r";
        } else if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            line += escape;
        } else {
            line += ch;
        }
    }
    return line;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    const std::string line = Format(level, message, s.stamp);
    // The comparison relies on the order of the LogLevel values: Info, Warning, Outcome, Error.
    if (s.stderrEnabled && level >= s.terminalLevel) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    WriteToFile(s, line);
    // Copy first: a sink may add or remove sinks.
    const auto sinks = s.sinks;
    // Sinks get the bare message without stamp or escapes, in the order they were added. One that
    // is removed during this loop is still called for the current message.
    for (const auto& [id, sink] : sinks)
        sink(level, message);
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Outcome(std::string_view message) {
    Write(LogLevel::Outcome, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::SetStamp(LogStamp stamp) {
    State().stamp = stamp;
}
LogStamp Log::Stamp() {
    return State().stamp;
}

bool Log::OpenFile(const std::string& path, std::size_t capBytes) {
    LogState& s = State();
    // The old file is closed even if the new one cannot be opened, so the error line below cannot
    // end up in it.
    s.file.reset();
    s.fileCap = capBytes > 0 ? capBytes : kDefaultFileCap;
    if (!OpenAppend(s, path)) {
        Error("cannot open the log file " + path + "; logging to stderr only");
        return false;
    }
    return true;
}

void Log::CloseFile() {
    State().file.reset();
}

void Log::RotateFile(const std::string& path) {
    std::error_code ignored;
    // A missing file is normal on a first run and leaves any older ".1" file in place.
    if (!std::filesystem::exists(path, ignored)) return;
    std::filesystem::rename(path, RotatedPath(path), ignored);
}

void Log::SetTerminalLevel(LogLevel lowest) {
    State().terminalLevel = lowest;
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count upwards and are not handed out again after a removal, so removing the same id
    // twice cannot hit a newer sink.
    const int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

}  // namespace pw
