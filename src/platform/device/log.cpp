#include "platform/device/log.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace pw {
namespace {

struct LogState {
    LogStamp stamp;
    bool stderrEnabled = true;
    std::unique_ptr<std::ofstream> file;
    std::map<int, Log::Sink> sinks;
    int nextSinkId = 1;
};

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

}  // namespace

std::string Log::Format(LogLevel level, std::string_view message, LogStamp stamp) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[frame %ld t=%.3f] %c ", stamp.frame, stamp.time,
                  LevelLetter(level));
    std::string line(prefix);
    line.append(message);
    return line;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    const std::string line = Format(level, message, s.stamp);
    if (s.stderrEnabled) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file && *s.file) {
        *s.file << line << '\n';
        s.file->flush();
    }
    // Copy first: a sink may add or remove sinks.
    const auto sinks = s.sinks;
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

bool Log::OpenFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) {
        Error("cannot open the log file " + path + "; logging to stderr only");
        return false;
    }
    State().file = std::move(file);
    return true;
}

void Log::CloseFile() {
    State().file.reset();
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    const int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

}  // namespace pw
