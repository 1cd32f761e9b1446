#include "platform/sdk/stand_in_settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/log.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"

namespace pw {
namespace {

using Json = nlohmann::json;

// A missing key leaves `into` as it was, and a value that does not convert throws before the
// assignment. `contains` is false for anything but an object, so a section such as {"rewarded": 5}
// changes nothing here and raises no error.
template <class T>
void Take(const Json& section, const char* key, T& into) {
    if (section.contains(key)) into = section.at(key).get<T>();
}

void ApplyAd(const Json& root, const char* name, AdScript& script) {
    if (!root.contains(name)) return;
    const Json& s = root.at(name);
    Take(s, "fills", script.fills);
    Take(s, "failMessage", script.failMessage);
    Take(s, "loadSeconds", script.loadSeconds);
    Take(s, "watchToEnd", script.watchToEnd);
    Take(s, "videoSeconds", script.videoSeconds);
    Take(s, "closeEarlySeconds", script.closeEarlySeconds);
    Take(s, "rewardAmount", script.rewardAmount);
    Take(s, "rewardType", script.rewardType);
    Take(s, "rewardEvents", script.rewardEvents);
}

// The match is exact and case-sensitive: "Finished" throws like any unknown name.
SecondAdService::Outcome OutcomeOf(const std::string& name) {
    if (name == "finished") return SecondAdService::Outcome::Finished;
    if (name == "skipped") return SecondAdService::Outcome::Skipped;
    if (name == "failed") return SecondAdService::Outcome::Failed;
    throw std::invalid_argument("unknown outcome \"" + name + "\"");
}

}  // namespace

bool ApplyStandInSettings(const std::string& path, LocalAdNetwork* network, SecondAdService* second,
                          LocalGameServices* games) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // no file: the defaults stand
    try {
        std::stringstream text;
        text << in.rdbuf();
        const Json root = Json::parse(text.str());
        if (!root.is_object()) throw std::invalid_argument("not an object");
        if (network) {
            ApplyAd(root, "banner", network->banner);
            ApplyAd(root, "interstitial", network->interstitial);
            // A scripted card closes by itself.
            if (root.contains("interstitial")) network->playerClosesCards = false;
            ApplyAd(root, "rewarded", network->rewarded);
        }
        if (second && root.contains("second")) {
            const Json& s = root.at("second");
            bool ready = false;
            if (s.contains("ready")) {
                Take(s, "ready", ready);
                second->SetReady(ready);
            }
            // An unknown outcome ends the whole run here. With {"ready": true, "outcome": "late",
            // "showSeconds": 2}, ready is already set, showSeconds keeps its old value and the
            // "games" section is not read.
            if (s.contains("outcome"))
                second->SetNextOutcome(OutcomeOf(s.at("outcome").get<std::string>()));
            Take(s, "showSeconds", second->showSeconds);
            Take(s, "skipSeconds", second->skipSeconds);
        }
        if (games && root.contains("games")) {
            const Json& g = root.at("games");
            // Set before the fields are read, so even an empty "games" section hands the sign-in
            // to the script.
            games->playerAnswers = false;  // the script answers the sign-in
            Take(g, "acceptSignIn", games->acceptSignIn);
            Take(g, "signInSeconds", games->signInSeconds);
        }
    } catch (const std::exception& e) {
        Log::Warning("stand-in settings " + path + " not applied in full: " + e.what());
        return false;
    }
    Log::Info("stand-in settings applied from " + path);
    return true;
}

}  // namespace pw
