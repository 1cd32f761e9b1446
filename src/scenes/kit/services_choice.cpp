/*
 * Resolves which server the run should use, installs the matching provider and passes finished
 * runs on to it. The switch changes the stored choice and then installs again, so the address is
 * always resolved in one place. Run forwarding looks the provider up anew for each run and
 * therefore needs no new subscription after a switch.
 */
#include "scenes/kit/services_choice.hpp"

#include <memory>

#include "game_state/finished_runs.hpp"
#include "game_state/game_manager.hpp"
#include "platform/core/run_options.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/net/service_url.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "platform/storage/preference_store.hpp"

namespace scenes {

std::string ChosenServicesServer(pw::World& world) {
    // The run option wins over the stored choice and is returned unchecked; if it does not parse,
    // InstallGameServices falls back to the local provider.
    const std::string given = world.Service<pw::RunOptions>().servicesUrl;
    if (!given.empty()) return given;
    const std::string chosen = world.prefs().GetString(kServicesServerKey);
    if (chosen.empty()) return {};
    std::string why;
    if (!pw::ParseServiceUrl(chosen, &why)) {
        pw::Log::Warning("the chosen services server '" + chosen.substr(0, 80) +
                         "' is not an address (" + why + "); the local services are used");
        return {};
    }
    return chosen;
}

void InstallGameServices(pw::World& world) {
    const std::string server = ChosenServicesServer(world);
    const auto url = pw::ParseServiceUrl(server);
    if (!url) {
        world.SetService<pw::GameServices>(std::make_shared<pw::LocalGameServices>(world));
        return;
    }
    // Reached only with an address that parsed, whether from the command line or the menu, so
    // either can be offered again by the switch.
    if (world.prefs().GetString(kServicesLastServerKey) != server)
        world.prefs().SetString(kServicesLastServerKey, server);
    pw::ServerGameServices::Settings settings;
    settings.http.url = *url;
    settings.waitForAnswers = world.Service<pw::RunOptions>().repeatable;
    settings.jitterSeed = pw::Random::CurrentSeed();
    world.SetService<pw::GameServices>(std::make_shared<pw::ServerGameServices>(world, settings));
    // The provider signs in by itself: that is this run's automatic sign-in,
    // and the menu's own (a toggle, which would sign the player out again)
    // is not scheduled.
    GameManager::Instance().isLogin = true;
}

namespace {

// Marks a world whose finished runs go to its provider already.
struct RunsForwarded {
    bool on = false;
};

}  // namespace

void ForwardFinishedRuns(pw::World& world) {
    // The flag is kept as a service of the world, so each world subscribes once, however often
    // this is called.
    RunsForwarded& forwarded = world.Service<RunsForwarded>();
    if (forwarded.on) return;
    forwarded.on = true;
    world.Service<FinishedRuns>().finished.Subscribe([&world](const FinishedRun& run) {
        pw::GameServices* services = world.FindService<pw::GameServices>();
        if (!services || !services->HasBoards()) return;
        // A watched run is someone else's.
        if (GameManager::Instance().watching) return;
        services->SubmitRun({run.leaderboard, run.score, run.replay});
    });
}

void ToggleServicesServer(pw::World& world) {
    pw::PreferenceStore& prefs = world.prefs();
    // Judged by the installed provider's type rather than the stored choice, so a server that came
    // from the command line counts as well.
    const bool onServer =
        dynamic_cast<pw::ServerGameServices*>(world.FindService<pw::GameServices>()) != nullptr;
    if (onServer) {
        // Both sources have to be cleared: ChosenServicesServer reads the run option first, so an
        // address left there would bring the server straight back.
        prefs.SetString(kServicesServerKey, "");
        // A server given on the command line is left for this run only.
        world.Service<pw::RunOptions>().servicesUrl.clear();
    } else {
        const std::string last = prefs.GetString(kServicesLastServerKey);
        prefs.SetString(kServicesServerKey,
                        pw::ParseServiceUrl(last) ? last : std::string(kDefaultServicesServer));
    }
    // Has to follow the changes above, because it reads the choice again from the options and
    // preferences.
    InstallGameServices(world);
    pw::Log::Outcome(onServer ? "online services: the local services"
                              : "online services: the server " + ChosenServicesServer(world));
}

}  // namespace scenes
