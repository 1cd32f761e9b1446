/*
 * Turns the argument list into an Options value or a single error message. Two tables, built on
 * each call, drive the work: one maps an option that takes a value to a setter that checks the
 * text and stores it, the other maps a bare switch to the bool it turns on. One pass over the
 * arguments looks each name up and stops at the first problem. Rules that span several options are
 * checked after the pass, so the order of options on the line does not affect them.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/net/service_url.hpp"

namespace app {
namespace {

// Beyond this a limiter's sleep is shorter than the timer's resolution.
constexpr int kMaxFps = 1000;

// Succeeds only when the whole text is one number that fits T: "12" passes, while "12x", " 12",
// "+12" and an out-of-range value fail. With trailing characters `out` has already been written,
// so callers use it only after a true result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// This text is separate from the tables in ParseOptions, so an option added there does not appear
// here by itself.
std::string UsageText() {
    return "usage: pellwick [--headless] [--scene NAME] [--level N] [--debug] [--autoplay]\n"
           "                [--autoplay-with pointer|keys|pad] [--frames N] [--fixed-dt S] [--seed "
           "N]\n"
           "                [--replay FILE] [--record FILE] [--data-dir DIR] [--list-scenes]\n"
           "                [--screenshot FILE] [--window WxH] [--fullscreen]\n"
           "                [--dump FILE] [--fps N] [--verbose] [--record-run FILE]\n"
           "                [--services URL]\n"
           "       pellwick --verify-run FILE --leaderboard ID --score N\n"
           "       pellwick --watch-run FILE [--watch-banner TEXT] [--headless] [--window WxH]\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    // Both tables below keep references or pointers into this object, so it is declared before
    // them and filled in place.
    Options o;
    using Setter = std::function<std::string(const std::string&)>;  // "" when fine
    // An option whose value is a non-empty text (a name, a file, a folder).
    auto text = [](std::optional<std::string>& slot, const char* option, const char* what) {
        // The slot is held by reference and the two texts as bare pointers, which stay valid
        // because every call passes string literals.
        return Setter([&slot, option, what](const std::string& v) -> std::string {
            if (v.empty()) return std::string(option) + " needs " + what;
            slot = v;
            return "";
        });
    };
    const std::map<std::string, Setter> valued = {
        {"--scene", text(o.scene, "--scene", "a scene name")},
        {"--replay", text(o.replay, "--replay", "a file")},
        {"--record", text(o.record, "--record", "a file")},
        {"--dump", text(o.dump, "--dump", "a file")},
        {"--record-run", text(o.recordRun, "--record-run", "a file")},
        {"--verify-run", text(o.verifyRun, "--verify-run", "a file")},
        {"--watch-run", text(o.watchRun, "--watch-run", "a file")},
        {"--watch-banner", text(o.watchBanner, "--watch-banner", "a text")},
        {"--leaderboard", text(o.leaderboard, "--leaderboard", "a board's id")},
        {"--score",
         [&](const std::string& v) -> std::string {
             std::int64_t n = 0;
             if (!ParseNumber(v, n)) return "--score needs a whole number, not '" + v + "'";
             o.score = n;
             return "";
         }},
        {"--data-dir", text(o.dataDir, "--data-dir", "a folder")},
        {"--screenshot", text(o.screenshot, "--screenshot", "a file")},
        {"--window",
         [&](const std::string& v) -> std::string {
             // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails
             // because "720x2" is not wholly a number.
             const auto x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                 !ParseNumber(v.substr(x + 1), h) || w < 160 || h < 120 || w > 16384 || h > 16384)
                 return "--window needs WIDTHxHEIGHT (at least 160x120), not '" + v + "'";
             o.windowWidth = w;
             o.windowHeight = h;
             return "";
         }},
        {"--level",
         [&](const std::string& v) -> std::string {
             int n = 0;
             if (!ParseNumber(v, n)) return "--level needs a whole number, not '" + v + "'";
             o.level = n;
             return "";
         }},
        {"--frames",
         [&](const std::string& v) -> std::string {
             long n = 0;
             // Zero is accepted, and the runner's loop then ends before its first frame.
             if (!ParseNumber(v, n) || n < 0)
                 return "--frames needs a whole number >= 0, not '" + v + "'";
             o.frames = n;
             return "";
         }},
        {"--fixed-dt",
         [&](const std::string& v) -> std::string {
             double s = 0;
             // from_chars also reads "inf" and "nan". A NaN makes both range comparisons false, so
             // the isfinite test is what refuses it.
             if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0.0 || s > 1.0)
                 return "--fixed-dt needs seconds in (0, 1], not '" + v + "'";
             o.fixedDt = s;
             return "";
         }},
        {"--fps",
         [&](const std::string& v) -> std::string {
             int n = 0;
             if (!ParseNumber(v, n) || n < 0 || n > kMaxFps)
                 return "--fps needs a whole number from 0 (uncapped) to " +
                        std::to_string(kMaxFps) + ", not '" + v + "'";
             o.fps = n;
             return "";
         }},
        {"--services",
         [&](const std::string& v) -> std::string {
             std::string why;
             if (!pw::ParseServiceUrl(v, &why))
                 return "--services needs http://HOST[:PORT] or https://HOST[:PORT] (" + why +
                        "), not '" + v + "'";
             // The URL is kept as typed; parsing it above serves only as the check and supplies
             // the reason for the message.
             o.services = v;
             return "";
         }},
        {"--autoplay-with",
         [&](const std::string& v) -> std::string {
             const std::optional<Hands> hands = HandsFromName(v);
             if (!hands) return "--autoplay-with needs pointer, keys or pad, not '" + v + "'";
             // Naming the hands also turns autoplay on, so `--autoplay-with keys` works without
             // `--autoplay`.
             o.autoplay = true;
             o.autoplayHands = *hands;
             return "";
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             std::uint64_t n = 0;
             // For an unsigned type from_chars accepts no minus sign, so "-1" is refused rather
             // than wrapped into a huge seed.
             if (!ParseNumber(v, n)) return "--seed needs a whole number >= 0, not '" + v + "'";
             o.seed = n;
             return "";
         }},
    };
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless},     {"--list-scenes", &o.listScenes}, {"--help", &o.help},
        {"--fullscreen", &o.fullScreen}, {"--verbose", &o.verbose},        {"--debug", &o.debug},
        {"--autoplay", &o.autoplay},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only the first '=' splits, so a value may contain more of them: "--scene=a=b" gives
        // "--scene" and "a=b". "--scene=" yields a present but empty value, which the setter
        // refuses, instead of taking the next argument.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (auto f = flags.find(name); f != flags.end()) {
            if (value) return {std::nullopt, name + " takes no value"};
            *f->second = true;
            continue;
        }
        auto v = valued.find(name);
        // Every key starts with "--", so a stray bare word ends up here too. The message quotes
        // the argument whole, including any "=value" part already cut from `name`.
        if (v == valued.end()) return {std::nullopt, "unknown option '" + args[i] + "'"};
        if (!value) {
            if (i + 1 >= args.size()) return {std::nullopt, name + " needs a value"};
            // The next argument is taken whatever it looks like, which lets "--level -3" store -3.
            // Advancing `i` keeps the loop from reading the value again as an option.
            value = args[++i];
        }
        // A repeated option runs its setter again, so the last value wins.
        if (std::string error = v->second(*value); !error.empty()) return {std::nullopt, error};
    }
    // A check is a command of its own: it needs its board and score.
    if (o.verifyRun && (!o.leaderboard || !o.score))
        return {std::nullopt, "--verify-run needs --leaderboard ID and --score N"};
    if (o.watchBanner && !o.watchRun) return {std::nullopt, "--watch-banner goes with --watch-run"};
    if (!o.verifyRun && (o.leaderboard || o.score))
        return {std::nullopt, "--leaderboard and --score go with --verify-run"};
    return {o, ""};
}

}  // namespace app
