#include "platform/device/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace pw {
namespace {

struct LogState {
    LogStamp stamp;
    bool stderrEnabled = true;
    LogLevel terminalLevel = LogLevel::Warning;
    int fd = -1;  // the log file, appended to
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

void CloseFd(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

// Opens `path` for appending (or empties it) and notes how long it already
// is; false with errno set when it cannot be opened.
bool OpenAppend(LogState& s, const std::string& path, bool empty = false) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (empty ? O_TRUNC : 0), 0644);
    if (fd < 0) return false;
    struct stat st {};
    s.fileBytes =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    CloseFd(s);
    s.fd = fd;
    s.filePath = path;
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file stops taking lines for the rest of the run (until it is opened
// again), and the terminal says so once.
void FileFailed(LogState& s, const std::string& what, int error) {
    CloseFd(s);
    Log::Warning("cannot " + what + " the log file " + s.filePath + " (" +
                 std::system_category().message(error) +
                 "); the rest of this run's log is not kept in the file");
}

// Writes one line to the file, rotating first when it would pass the cap.
void WriteToFile(LogState& s, const std::string& line) {
    if (s.fd < 0) return;
    const std::size_t bytes = line.size() + 1;
    if (s.fileBytes > 0 && s.fileBytes + bytes > s.fileCap) {
        CloseFd(s);
        Log::RotateFile(s.filePath);
        // Emptied even when the move failed, so the file stays bounded.
        if (!OpenAppend(s, s.filePath, true)) return FileFailed(s, "reopen", errno);
    }
    if (!WriteAll(s.fd, line + '\n')) return FileFailed(s, "write", errno);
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
    CloseFd(s);
    s.fileCap = capBytes > 0 ? capBytes : kDefaultFileCap;
    if (!OpenAppend(s, path)) {
        Error("cannot open the log file " + path + " (" + std::system_category().message(errno) +
              "); logging to stderr only");
        return false;
    }
    return true;
}

void Log::CloseFile() {
    CloseFd(State());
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

bool Log::StderrEnabled() {
    return State().stderrEnabled;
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
