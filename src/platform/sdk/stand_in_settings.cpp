#include "platform/sdk/stand_in_settings.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/device/log.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/storage/files.hpp"

namespace pw {
namespace {

using Json = nlohmann::json;

// Durations of the stand-ins' answers, seconds.
constexpr double kMaxSeconds = 3600.0;
// A text of the script (a failure message, a reward's type) goes to the log
// and the screen.
constexpr std::size_t kMaxTextBytes = 256;

// Fifteen significant digits without trailing zeros keep the warnings readable: 3600.0 prints as
// "3600" and 0.5 as "0.5", where std::to_string would give "3600.000000".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Takes the fields of one section into the stand-ins. A field of the wrong
// type throws (and ends the reading); a value out of its range is named in
// one warning and the field keeps its value.
class SectionReader {
  public:
    // The path, the section and the flag are held by reference, so a reader must not outlive them;
    // here each one is a local of the function that uses it.
    SectionReader(const std::string& path, const Json& section, std::string_view name,
                  bool& inRange)
        : path_(path), section_(section), name_(name), inRange_(inRange) {}

    void Flag(const char* key, bool& into) const {
        if (section_.contains(key)) into = section_.at(key).get<bool>();
    }
    void Text(const char* key, std::string& into) const {
        if (!section_.contains(key)) return;
        std::string value = section_.at(key).get<std::string>();
        // The length is counted in bytes, not characters: 256 bytes pass, 257 are refused and the
        // old text stays.
        if (value.size() > kMaxTextBytes) {
            OutOfRange(key, std::to_string(value.size()) + " bytes long",
                       "at most " + std::to_string(kMaxTextBytes) + " bytes", "\"" + into + "\"");
            return;
        }
        into = std::move(value);
    }
    void Seconds(const char* key, double& into) const {
        if (!section_.contains(key)) return;
        const double value = section_.at(key).get<double>();
        // Both ends are allowed, so 3600 is taken and 3600.5 refused. The test is negated so that
        // a NaN, which fails every comparison, would be refused too.
        if (!(value >= 0.0 && value <= kMaxSeconds)) {
            OutOfRange(key, Number(value), "0 to " + Number(kMaxSeconds), Number(into));
            return;
        }
        into = value;
    }
    void Count(const char* key, int& into, int most) const {
        if (!section_.contains(key)) return;
        // Read as a double so that a fraction is seen and refused rather than cut off: 2.0 is
        // taken as 2, while 2.5 and -1 keep the old count. The range is checked before the cast,
        // so the value is known to fit an int.
        const double value = section_.at(key).get<double>();
        if (!(value >= 0.0 && value <= most) || value != std::floor(value)) {
            OutOfRange(key, Number(value), "a whole number from 0 to " + std::to_string(most),
                       std::to_string(into));
            return;
        }
        into = static_cast<int>(value);
    }
    bool Has(const char* key) const { return section_.contains(key); }
    const Json& At(const char* key) const { return section_.at(key); }

  private:
    // Gives, for a field that held 1, "rewarded.loadSeconds 4000 is out of range (0 to 3600); kept
    // 1" after the path. The flag is only ever lowered here, so a later good value cannot hide an
    // earlier bad one.
    void OutOfRange(const char* key, const std::string& value, const std::string& range,
                    const std::string& kept) const {
        Log::Warning("stand-in settings " + path_ + ": " + std::string(name_) + "." + key + " " +
                     value + " is out of range (" + range + "); kept " + kept);
        inRange_ = false;
    }

    const std::string& path_;
    const Json& section_;
    std::string_view name_;
    bool& inRange_;
};

// A missing section leaves the whole script alone, and a missing field leaves that field alone.
// Fields are written one by one, so a wrong type in a later field does not undo the earlier ones.
void ApplyAd(const std::string& path, const Json& root, const char* name, AdScript& script,
             bool& inRange) {
    if (!root.contains(name)) return;
    const SectionReader s(path, root.at(name), name, inRange);
    s.Flag("fills", script.fills);
    s.Text("failMessage", script.failMessage);
    s.Seconds("loadSeconds", script.loadSeconds);
    s.Flag("watchToEnd", script.watchToEnd);
    s.Seconds("videoSeconds", script.videoSeconds);
    s.Seconds("closeEarlySeconds", script.closeEarlySeconds);
    if (s.Has("rewardAmount")) script.rewardAmount = s.At("rewardAmount").get<double>();
    s.Text("rewardType", script.rewardType);
    s.Count("rewardEvents", script.rewardEvents, AdScript::kMaxRewardEvents);
}

// The match is exact, case included. An unknown name throws, which ApplyStandInSettings catches as
// it does a field of the wrong type.
SecondAdService::Outcome OutcomeOf(const std::string& name) {
    if (name == "finished") return SecondAdService::Outcome::Finished;
    if (name == "skipped") return SecondAdService::Outcome::Skipped;
    if (name == "failed") return SecondAdService::Outcome::Failed;
    throw std::invalid_argument("unknown outcome \"" + name + "\"");
}

}  // namespace

bool ApplyStandInSettings(const std::string& path, LocalAdNetwork* network, SecondAdService* second,
                          LocalGameServices* games) {
    const PathKind kind = ProbePath(path);
    // The file is optional, so its absence counts as success. Any other kind of path goes on to
    // the read, whose failure is logged and returned as false.
    if (kind == PathKind::Missing || kind == PathKind::DanglingLink) return true;  // the defaults
    std::string error;
    const auto bytes = ReadFileBytes(path, &error, kMaxStandInSettingsBytes);
    if (!bytes) {
        Log::Warning("stand-in settings " + path + " not applied: " + error);
        return false;
    }
    bool inRange = true;
    try {
        const Json root = Json::parse(bytes->begin(), bytes->end());
        if (!root.is_object()) throw std::invalid_argument("not an object");
        if (network) {
            ApplyAd(path, root, "banner", network->banner, inRange);
            ApplyAd(path, root, "interstitial", network->interstitial, inRange);
            // A scripted card closes by itself.
            if (root.contains("interstitial")) network->playerClosesCards = false;
            ApplyAd(path, root, "rewarded", network->rewarded, inRange);
        }
        if (second && root.contains("second")) {
            const SectionReader s(path, root.at("second"), "second", inRange);
            // SetReady is called only when the script names the field; otherwise the service keeps
            // its own state instead of being set to the false that the local starts with.
            if (s.Has("ready")) {
                bool ready = false;
                s.Flag("ready", ready);
                second->SetReady(ready);
            }
            if (s.Has("outcome"))
                second->SetNextOutcome(OutcomeOf(s.At("outcome").get<std::string>()));
            s.Seconds("showSeconds", second->showSeconds);
            s.Seconds("skipSeconds", second->skipSeconds);
        }
        if (games && root.contains("games")) {
            const SectionReader g(path, root.at("games"), "games", inRange);
            // The section's presence is enough: even an empty "games" object hands the sign-in to
            // the script.
            games->playerAnswers = false;  // the script answers the sign-in
            g.Flag("acceptSignIn", games->acceptSignIn);
            g.Seconds("signInSeconds", games->signInSeconds);
        }
    } catch (const std::exception& e) {
        Log::Warning("stand-in settings " + path + " not applied in full: " + e.what());
        return false;
    }
    // Each bad value has already had its own warning, so nothing more is logged. The values that
    // were in range remain applied.
    if (!inRange) return false;
    Log::Info("stand-in settings applied from " + path);
    return true;
}

}  // namespace pw
