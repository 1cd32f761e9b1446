#include "platform/input/replay.hpp"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace pw {
namespace {

constexpr double kMinCoordinate = -1.0;
constexpr double kMaxCoordinate = 2.0;
// The most fields a line can have: time, event and three arguments
// (`pad button a down`).
constexpr std::size_t kMaxFields = 5;
// A pad axis's range.
constexpr double kMinAxis = -1.0;
constexpr double kMaxAxis = 1.0;
// Fields before an event's arguments: the time and the event's name.
constexpr std::size_t kLeadingFields = 2;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A field quoted for an error message: short, and with bytes that would not
// print shown as \xNN, so garbage in a file cannot garble the log.
std::string Quote(std::string_view field) {
    constexpr std::size_t kShown = 24;
    std::string out = "'";
    for (std::size_t i = 0; i < field.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (field.size() > kShown) out += "...";
    out += "'";
    return out;
}

// The fields of one line with its comment removed. Counts every field but
// keeps only the first kMaxFields (the rest only matter as "extra").
struct Fields {
    std::array<std::string_view, kMaxFields + 1> items;
    std::size_t count = 0;
};

Fields Split(std::string_view line) {
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    Fields fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (fields.count < fields.items.size()) {
            fields.items[fields.count] = line.substr(start, i - start);
        }
        ++fields.count;
    }
    return fields;
}

// The whole field must be one finite number: no "0.5abc", "nan", "inf",
// leading '+', or a value too large for a double.
bool ParseNumber(std::string_view field, double& value) {
    const char* const end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc{} && ptr == end && std::isfinite(value);
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class LineParser {
  public:
    explicit LineParser(double previousTime) : previousTime_(previousTime) {}

    // Fills `event` from the fields; on failure `error` says why. `rest` is
    // the raw line after the event's name (a text may hold spaces and `#`).
    bool Parse(const Fields& f, std::string_view rest, InputEvent& event) {
        if (!ParseNumber(f.items[0], event.time)) {
            return Fail("bad time " + Quote(f.items[0]));
        }
        if (event.time < 0) return Fail("negative time " + Quote(f.items[0]));
        if (event.time < previousTime_) {
            return Fail("time " + Quote(f.items[0]) + " is before the previous event's");
        }
        if (f.count < 2) return Fail("missing event after the time");

        const std::string_view name = f.items[1];
        if (name == "down" || name == "move" || name == "up") {
            if (!CheckArgumentCount(f, 2, "x y")) return false;
            event.type = name == "down"   ? InputEvent::Type::Down
                         : name == "move" ? InputEvent::Type::Move
                                          : InputEvent::Type::Up;
            return ParseCoordinate(f.items[2], event.point.x) &&
                   ParseCoordinate(f.items[3], event.point.y);
        }
        if (name == "key") {
            if (!CheckArgumentCount(f, 2, "name down|up")) return false;
            event.type = InputEvent::Type::Key;
            const std::optional<Key> key = KeyFromName(f.items[2]);
            if (!key) return Fail("unknown key " + Quote(f.items[2]));
            event.key = *key;
            const std::string_view state = f.items[3];
            if (state != "down" && state != "up") {
                return Fail("bad key state " + Quote(state) + " (down or up)");
            }
            event.pressed = state == "down";
            return true;
        }
        if (name == "press") {
            if (!CheckArgumentCount(f, 1, "an object name")) return false;
            event.type = InputEvent::Type::Press;
            return ParseObjectName(f.items[2], event.name);
        }
        if (name == "text") {
            event.type = InputEvent::Type::Text;
            return ParseText(rest, event.text);
        }
        if (name == "pad") return ParsePad(f, event);
        return Fail("unknown event " + Quote(name));
    }

    const std::string& error() const { return error_; }

  private:
    // `pad button NAME down|up`, `pad axis NAME VALUE`, `pad added`, `pad removed`.
    bool ParsePad(const Fields& f, InputEvent& event) {
        if (f.count < 3) {
            return Fail("missing argument for 'pad' (expects button, axis, added or removed)");
        }
        const std::string_view what = f.items[2];
        if (what == "added" || what == "removed") {
            if (!CheckArgumentCount(f, 1, "added or removed")) return false;
            event.type =
                what == "added" ? InputEvent::Type::PadAdded : InputEvent::Type::PadRemoved;
            return true;
        }
        if (what == "button") {
            if (!CheckArgumentCount(f, 3, "button NAME down|up")) return false;
            event.type = InputEvent::Type::PadButton;
            const std::optional<PadButton> button = PadButtonFromName(f.items[3]);
            if (!button) return Fail("unknown pad button " + Quote(f.items[3]));
            event.button = *button;
            const std::string_view state = f.items[4];
            if (state != "down" && state != "up") {
                return Fail("bad button state " + Quote(state) + " (down or up)");
            }
            event.pressed = state == "down";
            return true;
        }
        if (what == "axis") {
            if (!CheckArgumentCount(f, 3, "axis NAME VALUE")) return false;
            event.type = InputEvent::Type::PadAxis;
            const std::optional<PadAxis> axis = PadAxisFromName(f.items[3]);
            if (!axis) return Fail("unknown pad axis " + Quote(f.items[3]));
            event.axis = *axis;
            double value = 0;
            if (!ParseNumber(f.items[4], value)) return Fail("bad axis value " + Quote(f.items[4]));
            if (value < kMinAxis || value > kMaxAxis) {
                return Fail("axis value " + Quote(f.items[4]) + " outside [-1, 1]");
            }
            event.value = static_cast<float>(value);
            return true;
        }
        return Fail("unknown pad event " + Quote(what) + " (button, axis, added or removed)");
    }

    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // The event takes exactly `arguments` fields after its name.
    bool CheckArgumentCount(const Fields& f, std::size_t arguments, const char* expected) {
        const std::size_t wanted = kLeadingFields + arguments;
        if (f.count < wanted) {
            return Fail("missing argument for '" + std::string(f.items[1]) + "' (expects " +
                        expected + ")");
        }
        if (f.count > wanted) return Fail("extra field " + Quote(f.items[wanted]));
        return true;
    }

    // A scene object's name as one field. Control bytes are refused: the name
    // is printed in log lines and on the terminal when no widget carries it.
    bool ParseObjectName(std::string_view field, std::string& out) {
        for (const char ch : field) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f) return Fail("bad object name " + Quote(field));
        }
        out = field;
        return true;
    }

    // The text argument: one bare word or a quoted string, then nothing but
    // a comment.
    bool ParseText(std::string_view rest, std::string& out) {
        std::size_t i = 0;
        while (i < rest.size() && IsSeparator(rest[i]))
            ++i;
        if (i == rest.size() || rest[i] == '#') {
            return Fail("missing argument for 'text' (expects a text)");
        }
        const std::size_t start = i;
        if (rest[i] == '"') {
            if (!ParseQuoted(rest, i, out)) return false;
        } else {
            while (i < rest.size() && !IsSeparator(rest[i]) && rest[i] != '#') {
                const char ch = rest[i];
                if (ch == '"' || ch == '\\' || IsControl(static_cast<unsigned char>(ch))) {
                    return Fail("bad text " + Quote(rest.substr(start)) +
                                " (quote a text with quotes, backslashes or control characters)");
                }
                out += ch;
                ++i;
            }
        }
        if (out.size() > kMaxReplayTextBytes) {
            return Fail("text longer than " + std::to_string(kMaxReplayTextBytes) + " bytes");
        }
        while (i < rest.size() && IsSeparator(rest[i]))
            ++i;
        if (i < rest.size() && rest[i] != '#') {
            std::size_t end = i;
            while (end < rest.size() && !IsSeparator(rest[end]) && rest[end] != '#')
                ++end;
            return Fail("extra field " + Quote(rest.substr(i, end - i)));
        }
        return true;
    }

    // From the opening quote at `i` to just past the closing one.
    bool ParseQuoted(std::string_view rest, std::size_t& i, std::string& out) {
        ++i;
        while (true) {
            if (i == rest.size()) return Fail("text without its closing quote");
            const char ch = rest[i];
            if (ch == '"') break;
            if (IsControl(static_cast<unsigned char>(ch))) {
                return Fail("control character in a text (write it as \\xNN)");
            }
            if (ch != '\\') {
                out += ch;
                ++i;
                continue;
            }
            const char next = i + 1 < rest.size() ? rest[i + 1] : '\0';
            if (next == '"' || next == '\\') {
                out += next;
                i += 2;
            } else if (next == 'x' && i + 3 < rest.size() && HexDigit(rest[i + 2]) >= 0 &&
                       HexDigit(rest[i + 3]) >= 0) {
                out += static_cast<char>(HexDigit(rest[i + 2]) * 16 + HexDigit(rest[i + 3]));
                i += 4;
            } else {
                return Fail("bad escape " + Quote(rest.substr(i, 4)) + " in a text");
            }
        }
        ++i;
        if (out.empty()) return Fail("empty text");
        return true;
    }

    bool ParseCoordinate(std::string_view field, float& out) {
        double value = 0;
        if (!ParseNumber(field, value)) return Fail("bad coordinate " + Quote(field));
        if (value < kMinCoordinate || value > kMaxCoordinate) {
            return Fail("coordinate " + Quote(field) + " outside [-1, 2]");
        }
        out = static_cast<float>(value);
        return true;
    }

    double previousTime_;
    std::string error_;
};

// A number with 4 decimals. std::to_chars ignores the C locale, so a
// decimal comma set by the platform cannot leak into replay files.
void AppendFixed(std::string& out, double value) {
    char digits[400];  // the longest double printed in full, plus decimals
    const auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
    out.append(digits, ec == std::errc{} ? end : digits);
}

ReplayParseResult Refuse(std::size_t line, const std::string& message) {
    ReplayParseResult result;
    result.errorLine = line > INT_MAX ? INT_MAX : static_cast<int>(line);
    result.error = "replay line " + std::to_string(line) + ": " + message;
    return result;
}

void AppendFrameTimes(std::vector<FrameTimeRun>& runs, double seconds, std::uint64_t count) {
    if (!runs.empty() && runs.back().seconds == seconds) {
        runs.back().count += count;
    } else {
        runs.push_back({seconds, count});
    }
}

// The lines of a run replay that are not events: the header, the frame
// times and the closing `end`.
class RunLineParser {
  public:
    explicit RunLineParser(ReplayParseResult& result) : result_(result) {}

    // Whether the line is one of them (then `error` is set when it is bad).
    bool Handles(const Fields& f) const {
        const std::string_view first = f.items[0];
        return first == "run" || first == "dt" || first == "end";
    }

    bool Parse(const Fields& f, std::size_t lineNumber) {
        const std::string_view first = f.items[0];
        if (first == "run") return ParseHeader(f, lineNumber);
        if (first == "dt") return ParseFrameTime(f);
        if (f.count > 1) return Fail("extra field " + Quote(f.items[1]) + " after 'end'");
        result_.ended = true;
        return true;
    }

    // An event line: the header is over.
    void SawBody() { bodyStarted_ = true; }

    const std::string& error() const { return error_; }

  private:
    bool ParseHeader(const Fields& f, std::size_t lineNumber) {
        if (bodyStarted_) return Fail("a 'run' line after the frame times or events");
        if (f.count != 3) {
            return Fail(f.count < 3 ? "a 'run' line needs a name and a value"
                                    : "extra field " + Quote(f.items[3]));
        }
        const std::string_view name = f.items[1];
        if (name.empty() || name.size() > kMaxReplayHeaderName) {
            return Fail("bad header name " + Quote(name));
        }
        for (const char c : name) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
            if (!ok) return Fail("bad header name " + Quote(name));
        }
        for (const ReplayHeaderLine& seen : result_.header) {
            if (seen.name == name) {
                return Fail("a second 'run " + std::string(name) + "' line (the first is line " +
                            std::to_string(seen.line) + ")");
            }
        }
        const std::string_view value = f.items[2];
        for (const char c : value) {
            if (IsControl(static_cast<unsigned char>(c))) {
                return Fail("control character in the value of 'run " + std::string(name) + "'");
            }
        }
        result_.header.push_back({std::string(name), std::string(value),
                                  lineNumber > INT_MAX ? INT_MAX : static_cast<int>(lineNumber)});
        return true;
    }

    // `dt SECONDS` or `dt SECONDS xN`.
    bool ParseFrameTime(const Fields& f) {
        bodyStarted_ = true;
        if (f.count < 2) return Fail("missing seconds after 'dt'");
        if (f.count > 3) return Fail("extra field " + Quote(f.items[3]));
        double seconds = 0;
        if (!ParseNumber(f.items[1], seconds)) return Fail("bad frame time " + Quote(f.items[1]));
        if (seconds <= 0.0 || seconds > kMaxFrameSeconds) {
            return Fail("frame time " + Quote(f.items[1]) + " outside (0, 1]");
        }
        std::uint64_t count = 1;
        if (f.count == 3) {
            const std::string_view times = f.items[2];
            const char* const end = times.data() + times.size();
            const auto [ptr, ec] =
                times.size() < 2 || times[0] != 'x'
                    ? std::from_chars_result{times.data(), std::errc::invalid_argument}
                    : std::from_chars(times.data() + 1, end, count);
            if (ec != std::errc{} || ptr != end || count == 0) {
                return Fail("bad frame count " + Quote(times) + " (x and a whole number from 1)");
            }
        }
        if (count > kMaxReplayFrames - result_.frameCount) {
            return Fail("more than " + std::to_string(kMaxReplayFrames) + " frames");
        }
        result_.frameCount += count;
        AppendFrameTimes(result_.frameTimes, seconds, count);
        return true;
    }

    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    static constexpr double kMaxFrameSeconds = 1.0;

    ReplayParseResult& result_;
    bool bodyStarted_ = false;
    std::string error_;
};

}  // namespace

ReplayParseResult ParseReplay(std::string_view text) {
    ReplayParseResult result;
    RunLineParser runLines(result);
    double previousTime = 0;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        if (line.size() > kMaxReplayLineLength) {
            return Refuse(lineNumber, "line longer than " + std::to_string(kMaxReplayLineLength) +
                                          " characters");
        }
        const Fields fields = Split(line);
        if (fields.count == 0) continue;
        if (result.ended) return Refuse(lineNumber, "a line after 'end'");
        if (runLines.Handles(fields)) {
            if (!runLines.Parse(fields, lineNumber)) return Refuse(lineNumber, runLines.error());
            continue;
        }
        runLines.SawBody();

        // What follows the event's name, comment and all (the first two
        // fields never hold a `#`, so they sit where Split found them).
        std::string_view rest;
        if (fields.count >= 2) {
            const std::size_t after =
                static_cast<std::size_t>(fields.items[1].data() - line.data()) +
                fields.items[1].size();
            rest = line.substr(after);
        }
        InputEvent event;
        LineParser parser(previousTime);
        if (!parser.Parse(fields, rest, event)) return Refuse(lineNumber, parser.error());
        previousTime = event.time;
        result.events.push_back(event);
    }
    // A run's header promises its `end`: without it the file was cut short.
    if (!result.header.empty() && !result.ended) {
        return Refuse(lineNumber + 1,
                      "the run ends without its 'end' line (the file is cut short)");
    }
    result.ok = true;
    return result;
}

ReplayParseResult LoadReplayFile(const std::string& path) {
    ReplayParseResult result;
    // Opening a FIFO or a device could wait forever: only a regular file is
    // a replay.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        result.error = "the replay file " + path + " is not a regular file";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open the replay file " + path;
        return result;
    }
    // Read in chunks and stop once past the limit, so a huge file (or a
    // device that never ends) is refused without being read whole.
    std::string text;
    std::string chunk(64 * 1024, '\0');
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxReplayFileBytes) {
            result.error = "the replay file " + path + " is larger than " +
                           std::to_string(kMaxReplayFileBytes / (1024 * 1024)) + " MiB";
            return result;
        }
    }
    if (in.bad()) {
        result.error = "cannot read the replay file " + path;
        return result;
    }
    result = ParseReplay(text);
    if (!result.ok) result.error = path + ": " + result.error;
    return result;
}

namespace {

// The shortest text that std::from_chars reads back as the same double (a
// float's value widened to a double reads back as that float).
void AppendExact(std::string& out, double value) {
    char digits[64];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, ec == std::errc{} ? end : digits);
}

// One event's line; `exact` writes its numbers so that they read back as
// they are (a run's), else with 4 decimals (a hand-edited replay's).
std::string FormatEvent(const InputEvent& event, bool exact) {
    const auto number = [exact](std::string& out, double value) {
        if (exact) {
            AppendExact(out, value);
        } else {
            AppendFixed(out, value);
        }
    };
    // Cut the time down to whole ten-thousandths. The extra 1e-5 of a tick
    // keeps a time that floating-point sums left a hair under a tick (a
    // frame start of 0.09999999999999999) on that tick.
    // Times too large to count in ticks (beyond 1e304 s) print as they are.
    const double ticks = std::floor(event.time * 1e4 + 1e-5);
    const double time = std::isfinite(ticks) ? ticks / 1e4 : event.time;
    std::string line;
    number(line, exact ? event.time : time);
    switch (event.type) {
        case InputEvent::Type::Down:
        case InputEvent::Type::Move:
        case InputEvent::Type::Up:
            line += event.type == InputEvent::Type::Down   ? " down "
                    : event.type == InputEvent::Type::Move ? " move "
                                                           : " up ";
            number(line, event.point.x);
            line += ' ';
            number(line, event.point.y);
            break;
        case InputEvent::Type::Key:
            line += " key ";
            line += KeyName(event.key);
            line += event.pressed ? " down" : " up";
            break;
        case InputEvent::Type::Press:
            line += " press ";
            line += event.name;
            break;
        case InputEvent::Type::PadButton:
            line += " pad button ";
            line += PadButtonName(event.button);
            line += event.pressed ? " down" : " up";
            break;
        case InputEvent::Type::PadAxis:
            line += " pad axis ";
            line += PadAxisName(event.axis);
            line += ' ';
            number(line, event.value);
            break;
        case InputEvent::Type::PadAdded:
            line += " pad added";
            break;
        case InputEvent::Type::PadRemoved:
            line += " pad removed";
            break;
        case InputEvent::Type::Text:
            line += " text \"";
            for (const char ch : event.text) {
                const auto c = static_cast<unsigned char>(ch);
                if (ch == '"' || ch == '\\') {
                    line += '\\';
                    line += ch;
                } else if (IsControl(c)) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    line += hex;
                } else {
                    line += ch;
                }
            }
            line += '"';
            break;
    }
    return line;
}

}  // namespace

std::string FormatReplayEvent(const InputEvent& event) {
    return FormatEvent(event, false);
}

std::string FormatReplay(const std::vector<InputEvent>& events) {
    std::string text = "# seconds event arguments (pellwick replay)\n";
    for (const InputEvent& event : events) {
        text += FormatReplayEvent(event);
        text += '\n';
    }
    return text;
}

void AppendFrameTime(std::vector<FrameTimeRun>& runs, double seconds) {
    AppendFrameTimes(runs, seconds, 1);
}

std::string FormatFrameTimeRun(const FrameTimeRun& run) {
    std::string line = "dt ";
    AppendExact(line, run.seconds);
    if (run.count != 1) line += " x" + std::to_string(run.count);
    return line;
}

std::string FormatRunReplay(const std::vector<ReplayHeaderLine>& header,
                            const std::vector<FrameTimeRun>& frameTimes,
                            const std::vector<InputEvent>& events) {
    std::string text = "# a pellwick run: its header, frame times, events and end\n";
    for (const ReplayHeaderLine& line : header)
        text += "run " + line.name + " " + line.value + "\n";
    for (const FrameTimeRun& run : frameTimes)
        text += FormatFrameTimeRun(run) + "\n";
    // A run's numbers are written exactly: an event stamped with a frame's
    // start plays in that frame again, and a pointer lands where it did.
    for (const InputEvent& event : events)
        text += FormatEvent(event, true) + "\n";
    text += "end\n";
    return text;
}

}  // namespace pw
