/*
 * Converts a run between its text form and RunReplay. The table in Fields() pairs each header name
 * with a function that parses and checks its value. ParseRunReplay lets pw::ParseReplay split the
 * text, sends each header line through that table, and then checks what spans several lines:
 * missing names, the level against the mode, and the board against both. FormatRunReplay writes
 * the same names, so a new header needs a table entry, a line there, and a larger size in the
 * arrays of 20. Problems travel as strings, empty meaning fine, until Refuse adds the line.
 */
#include "app/verify/run_replay.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <system_error>

namespace app {
namespace {

// A run's clocks: the physics steps' carry stays below one step of 0.02 s
// (a little slack for rounding); no game scene runs faster than this.
constexpr double kMaxPhysicsCarry = 0.025;
constexpr float kMaxTimeScale = 10.0f;
// The error texts in Fields() repeat these limits in words, such as "50 to 200 percent", so a
// changed limit needs its text changed too.
constexpr float kMaxSensitivity = 100.0f;
// The highest number accepted; 0 is accepted as well, for none.
constexpr int kSlingshots = 3;
constexpr int kMinStickSensitivity = 50;
constexpr int kMaxStickSensitivity = 200;
constexpr int kMinInterfaceScale = 75;
constexpr int kMaxInterfaceScale = 200;
constexpr int kMinScreen = 16;
constexpr int kMaxScreen = 16384;

// Accepts a number only when it fills the whole text. Empty text, leading spaces, a plus sign and
// values too large for T all fail.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars reports success once it has read some digits, so "12x" is turned down only by the
    // test that it stopped at the end.
    return ec == std::errc{} && ptr == end;
}

template <class T>
bool ParseReal(std::string_view text, T& out) {
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan". An infinite clock_time would pass its test for not
    // being negative, so such values are stopped here.
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// Without a precision, to_chars writes the shortest digits that read back as exactly the same
// value, so 0.1f becomes "0.1" and ParseReal restores the same bits. The buffer has ample room for
// a float or double.
template <class T>
std::string Shortest(T value) {
    char digits[64];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, ec == std::errc{} ? end : digits);
}

// A line of 0 means the problem belongs to no single line, and the message then goes without the
// prefix. The result's run stays unset, which is how callers tell a failure.
RunReplayParse Refuse(int line, const std::string& message) {
    RunReplayParse result;
    result.errorLine = line;
    result.error = line > 0 ? "replay line " + std::to_string(line) + ": " + message : message;
    return result;
}

// One header name: how its value is read into the header ("" when fine,
// else what is wrong with it).
struct Field {
    const char* name;
    std::function<std::string(std::string_view, RunHeader&)> read;
};

// For level 25 this gives "bad level '25' (1 to 20)". The value is cut to 40 characters to keep
// the message short.
std::string Bad(std::string_view name, std::string_view value, const char* expected) {
    return "bad " + std::string(name) + " '" + std::string(value.substr(0, 40)) + "' (" + expected +
           ")";
}

// Built on the first call and shared after that. ParseRunReplay marks the names it has seen by
// their index here, and the order decides which of several missing names is reported.
const std::array<Field, 20>& Fields() {
    static const std::array<Field, 20> fields{{
        {"version",
         [](std::string_view v, RunHeader& h) {
             // Any text is taken here; CheckRun compares it with the game's own version.
             h.version = v;
             return std::string();
         }},
        {"seed",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.seed) ? "" : Bad("seed", v, "a whole number");
         }},
        {"mode",
         [](std::string_view v, RunHeader& h) {
             for (const RunMode m : {RunMode::Arcade, RunMode::TimeAttack, RunMode::Distance}) {
                 if (v == RunModeName(m)) {
                     h.mode = m;
                     // An explicit std::string, because the returns of a lambda must agree in type
                     // and Bad gives a string.
                     return std::string();
                 }
             }
             return Bad("mode", v, "arcade, time_attack or distance");
         }},
        {"level",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.level) && h.level >= 1 && h.level <= kRunArcadeLevels
                        ? ""
                        : Bad("level", v, "1 to 20");
         }},
        {"board",
         [](std::string_view v, RunHeader& h) {
             // Stored unchecked, because the mode and level it must fit may stand on later lines.
             // ParseRunReplay compares them once all lines are read.
             h.leaderboard = v;
             return std::string();
         }},
        {"random",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.random) ? "" : Bad("random", v, "a whole number");
         }},
        {"effect_random",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.effectRandom) ? "" : Bad("effect_random", v, "a whole number");
         }},
        {"clock_time",
         [](std::string_view v, RunHeader& h) {
             return ParseReal(v, h.clockTime) && h.clockTime >= 0.0
                        ? ""
                        : Bad("clock_time", v, "seconds, not negative");
         }},
        {"clock_start",
         [](std::string_view v, RunHeader& h) {
             return ParseReal(v, h.clockStart) && h.clockStart >= 0.0
                        ? ""
                        : Bad("clock_start", v, "seconds, not negative");
         }},
        {"clock_physics",
         [](std::string_view v, RunHeader& h) {
             return ParseReal(v, h.clockPhysics) && h.clockPhysics >= 0.0 &&
                            h.clockPhysics <= kMaxPhysicsCarry
                        ? ""
                        : Bad("clock_physics", v, "seconds, less than a physics step");
         }},
        {"clock_scale",
         [](std::string_view v, RunHeader& h) {
             return ParseReal(v, h.clockScale) && h.clockScale >= 0.0f &&
                            h.clockScale <= kMaxTimeScale
                        ? ""
                        : Bad("clock_scale", v, "0 to 10");
         }},
        {"slingshot",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.slingshot) && h.slingshot >= 0 && h.slingshot <= kSlingshots
                        ? ""
                        : Bad("slingshot", v, "0 for none, or 1 to 3");
         }},
        {"sensitivity",
         [](std::string_view v, RunHeader& h) {
             // Zero is refused here, unlike clock_scale, which may be 0.
             return ParseReal(v, h.sensitivity) && h.sensitivity > 0.0f &&
                            h.sensitivity <= kMaxSensitivity
                        ? ""
                        : Bad("sensitivity", v, "above 0, at most 100");
         }},
        {"skip_help",
         [](std::string_view v, RunHeader& h) {
             // Set before the text is checked, which does no harm: a bad value refuses the whole
             // replay and the header is dropped.
             h.skipHelp = v == "1";
             return v == "0" || v == "1" ? "" : Bad("skip_help", v, "0 or 1");
         }},
        {"toggle_pull",
         [](std::string_view v, RunHeader& h) {
             h.togglePull = v == "1";
             return v == "0" || v == "1" ? "" : Bad("toggle_pull", v, "0 or 1");
         }},
        {"stick_sensitivity",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.stickSensitivity) &&
                            h.stickSensitivity >= kMinStickSensitivity &&
                            h.stickSensitivity <= kMaxStickSensitivity
                        ? ""
                        : Bad("stick_sensitivity", v, "50 to 200 percent");
         }},
        {"interface_scale",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.interfaceScale) && h.interfaceScale >= kMinInterfaceScale &&
                            h.interfaceScale <= kMaxInterfaceScale
                        ? ""
                        : Bad("interface_scale", v, "75 to 200 percent");
         }},
        {"bindings",
         [](std::string_view v, RunHeader& h) {
             // The header's bindings change only when the whole text parses.
             const std::optional<pw::InputBindings> bindings = ParseBindings(v);
             if (!bindings) return Bad("bindings", v, "action=keys/buttons/axes;...");
             h.bindings = *bindings;
             return std::string();
         }},
        {"screen_width",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.screenWidth) && h.screenWidth >= kMinScreen &&
                            h.screenWidth <= kMaxScreen
                        ? ""
                        : Bad("screen_width", v, "16 to 16384 pixels");
         }},
        {"screen_height",
         [](std::string_view v, RunHeader& h) {
             return ParseWhole(v, h.screenHeight) && h.screenHeight >= kMinScreen &&
                            h.screenHeight <= kMaxScreen
                        ? ""
                        : Bad("screen_height", v, "16 to 16384 pixels");
         }},
    }};
    return fields;
}

}  // namespace

namespace {

// The parts of `text` between `separator`s ("" gives one empty part).
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
    // The parts are views into the caller's text and must not outlive it. Empty parts are kept:
    // "a,,b" gives three, and a separator at the end adds an empty last one.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // After the last separator the count is npos, which makes substr take all the rest.
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

template <class T, class Name>
void AppendNames(std::string& out, const std::vector<T>& items, Name name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        out += name(items[i]);
    }
}

template <class T, class FromName>
bool ReadNames(std::string_view list, std::vector<T>& out, FromName fromName) {
    // ParseBindings passes in lists already filled with the defaults. Without the clear, the names
    // read would be added to those instead of replacing them.
    out.clear();
    // SplitOn would give one empty name for an empty list, and that would be looked up as if it
    // were a real one. An empty list means nothing is bound.
    if (list.empty()) return true;
    for (const std::string_view name : SplitOn(list, ',')) {
        const std::optional<T> item = fromName(name);
        // The list may be half filled at this point; ParseBindings then discards the whole set.
        if (!item) return false;
        out.push_back(*item);
    }
    return true;
}

}  // namespace

// Writes each action in index order as name=keys/buttons/axes, with commas inside a list and
// semicolons between actions. Both slashes are written even for empty lists, because ParseBindings
// insists on three.
std::string FormatBindings(const pw::InputBindings& bindings) {
    std::string text;
    for (std::size_t i = 0; i < pw::kActionCount; ++i) {
        const auto action = static_cast<pw::Action>(i);
        const pw::ActionBinding& b = bindings[action];
        if (i > 0) text += ';';
        text += pw::ActionName(action);
        text += '=';
        AppendNames(text, b.keys, [](pw::Key k) { return pw::KeyName(k); });
        text += '/';
        AppendNames(text, b.buttons, [](pw::PadButton p) { return pw::PadButtonName(p); });
        text += '/';
        AppendNames(text, b.axes, [](pw::PadAxis a) { return pw::PadAxisName(a); });
    }
    return text;
}

std::optional<pw::InputBindings> ParseBindings(std::string_view text) {
    // An action the text does not mention keeps its default binding.
    pw::InputBindings bindings = pw::DefaultBindings();
    std::array<bool, pw::kActionCount> seen{};
    for (const std::string_view entry : SplitOn(text, ';')) {
        const std::size_t equals = entry.find('=');
        // Empty text ends here too, as it splits into one entry with no equals sign.
        if (equals == std::string_view::npos) return std::nullopt;
        const std::optional<pw::Action> action = pw::ActionFromName(entry.substr(0, equals));
        // An action named twice is refused, so the result does not depend on which entry came
        // last.
        if (!action || seen[static_cast<std::size_t>(*action)]) return std::nullopt;
        seen[static_cast<std::size_t>(*action)] = true;
        const std::vector<std::string_view> lists = SplitOn(entry.substr(equals + 1), '/');
        // "x//" splits into "x" and two empty lists and passes, while "x/" has only two parts and
        // fails.
        if (lists.size() != 3) return std::nullopt;
        pw::ActionBinding& b = bindings[*action];
        if (!ReadNames(lists[0], b.keys, pw::KeyFromName) ||
            !ReadNames(lists[1], b.buttons, pw::PadButtonFromName) ||
            !ReadNames(lists[2], b.axes, pw::PadAxisFromName))
            return std::nullopt;
    }
    return bindings;
}

// The mode reader in Fields() compares against these same names, so changing one makes replays
// already written with it unreadable.
const char* RunModeName(RunMode mode) {
    switch (mode) {
        case RunMode::Arcade:
            return "arcade";
        case RunMode::TimeAttack:
            return "time_attack";
        case RunMode::Distance:
            return "distance";
    }
    return "";
}

// The level counts only for Arcade. Outside 1 to kRunArcadeLevels the answer is empty, which
// callers must not take for a board.
std::string LeaderboardFor(RunMode mode, int level) {
    switch (mode) {
        case RunMode::Arcade:
            if (level < 1 || level > kRunArcadeLevels) return "";
            return "pellwick_arcade_level_" + std::to_string(level);
        case RunMode::TimeAttack:
            return "pellwick_time_attack";
        case RunMode::Distance:
            return "pellwick_distance";
    }
    return "";
}

RunReplayParse ParseRunReplay(std::string_view text) {
    pw::ReplayParseResult parsed = pw::ParseReplay(text);
    // The message is cut after its first ": " because Refuse puts its own line prefix in front.
    if (!parsed.ok)
        return Refuse(parsed.errorLine, parsed.error.substr(parsed.error.find(": ") + 2));
    if (parsed.header.empty()) return Refuse(0, "the replay has no run header");

    RunReplay run;
    int lastLine = 0;
    // Zero means no such line was seen, so levelLine also tells whether a level was given.
    int levelLine = 0;
    int boardLine = 0;
    std::array<bool, 20> seen{};
    for (const pw::ReplayHeaderLine& line : parsed.header) {
        lastLine = line.line;
        std::size_t i = 0;
        // Ends at the table's size when no name matches, which the next test takes as an unknown
        // header.
        while (i < Fields().size() && line.name != Fields()[i].name)
            ++i;
        if (i == Fields().size())
            return Refuse(line.line, "unknown header 'run " + line.name + "'");
        seen[i] = true;
        if (const std::string problem = Fields()[i].read(line.value, run.header); !problem.empty())
            return Refuse(line.line, problem);
        if (line.name == "level") levelLine = line.line;
        if (line.name == "board") boardLine = line.line;
    }
    for (std::size_t i = 0; i < Fields().size(); ++i) {
        const std::string_view name = Fields()[i].name;
        // The level is left out because whether it is needed depends on the mode, known for
        // certain only after this loop. A missing line has no number of its own, so the last
        // header line is reported.
        if (seen[i] || name == "level") continue;
        return Refuse(lastLine, "the run's header lacks its 'run " + std::string(name) + "' line");
    }
    if (run.header.mode == RunMode::Arcade && levelLine == 0) {
        return Refuse(lastLine, "the run's header lacks its 'run level' line");
    }
    if (run.header.mode != RunMode::Arcade && levelLine != 0) {
        return Refuse(levelLine, "a level in a mode without levels");
    }
    // By now an Arcade level is known to be in range, so the expected name is not empty and an
    // empty board cannot match. Arcade level 3, for example, needs "pellwick_arcade_level_3".
    if (run.header.leaderboard != LeaderboardFor(run.header.mode, run.header.level)) {
        return Refuse(boardLine, "board '" + run.header.leaderboard.substr(0, 40) +
                                     "' is not the board of this mode and level");
    }
    // Without frame times PlayRun would have no frame to step, so the match could not end.
    if (parsed.frameTimes.empty()) return Refuse(0, "the run has no frame times");
    run.frameTimes = std::move(parsed.frameTimes);
    run.frameCount = parsed.frameCount;
    run.events = std::move(parsed.events);
    RunReplayParse result;
    result.run = std::move(run);
    return result;
}

// Writes the header in the table's order. Nothing is checked here: a wrong board or a value out of
// range shows only when ParseRunReplay reads the text back.
std::string FormatRunReplay(const RunReplay& run) {
    const RunHeader& h = run.header;
    std::vector<pw::ReplayHeaderLine> lines;
    auto add = [&](const char* name, std::string value) {
        // The 0 stands in the line number's place, as these lines were not read from a text.
        lines.push_back({name, std::move(value), 0});
    };
    add("version", h.version);
    add("seed", std::to_string(h.seed));
    add("mode", RunModeName(h.mode));
    // Written for Arcade only, since ParseRunReplay refuses a level in the other modes.
    if (h.mode == RunMode::Arcade) add("level", std::to_string(h.level));
    add("board", h.leaderboard);
    add("random", std::to_string(h.random));
    add("effect_random", std::to_string(h.effectRandom));
    // std::to_string would keep just six decimals, turning 0.0123456789 into 0.012346, and the
    // replayed clocks would drift from the recorded ones.
    add("clock_time", Shortest(h.clockTime));
    add("clock_start", Shortest(h.clockStart));
    add("clock_physics", Shortest(h.clockPhysics));
    add("clock_scale", Shortest(h.clockScale));
    add("slingshot", std::to_string(h.slingshot));
    add("sensitivity", Shortest(h.sensitivity));
    add("skip_help", h.skipHelp ? "1" : "0");
    add("toggle_pull", h.togglePull ? "1" : "0");
    add("stick_sensitivity", std::to_string(h.stickSensitivity));
    add("interface_scale", std::to_string(h.interfaceScale));
    add("bindings", FormatBindings(h.bindings));
    add("screen_width", std::to_string(h.screenWidth));
    add("screen_height", std::to_string(h.screenHeight));
    // frameCount is not passed on; ParseRunReplay takes it from the parsed text instead.
    return pw::FormatRunReplay(lines, run.frameTimes, run.events);
}

}  // namespace app
