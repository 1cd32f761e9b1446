#include "scenes/splash/long_lived_adverts.hpp"

#include <memory>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "ads/secondary_rewarded_video.hpp"
#include "platform/core/run_options.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/sdk/stand_in_settings.hpp"
#include "platform/storage/data_folder.hpp"
#include "scenes/kit/services_choice.hpp"
#include "scenes/overlays/stand_in_overlay.hpp"
#include "scenes/splash/scene_reward_targets.hpp"

namespace scenes {

void AddLongLivedAdverts(pw::World& world) {
    if (!world.FindService<RewardTargets>())
        world.SetService<RewardTargets>(std::make_shared<SceneRewardTargets>());
    // The chosen provider (the local one by default), unless one is
    // installed already.
    if (!world.FindService<pw::GameServices>()) InstallGameServices(world);
    ForwardFinishedRuns(world);
    if (!AdsController::Ads) {
        // A person at a window answers the stand-ins' cards and dialog,
        // unless this install's script answers for them.
        const bool player = world.Service<pw::RunOptions>().playerAtWindow;
        if (auto* network =
                dynamic_cast<pw::LocalAdNetwork*>(&world.Service<pw::AdServices>().network()))
            network->playerClosesCards = player;
        if (auto* games =
                dynamic_cast<pw::LocalGameServices*>(world.FindService<pw::GameServices>()))
            games->playerAnswers = player;
        // The stand-ins' script of this install, if it has one.
        const std::string settings = pw::DataPath(world.dataFolder(), pw::kStandInSettingsFile);
        if (!settings.empty()) {
            pw::ApplyStandInSettings(
                settings,
                dynamic_cast<pw::LocalAdNetwork*>(&world.Service<pw::AdServices>().network()),
                &world.Service<pw::SecondAdService>(),
                dynamic_cast<pw::LocalGameServices*>(world.FindService<pw::GameServices>()));
        }
    }
    auto adverts = world.CreateObject("Adverts");
    adverts->AddComponent<AdsController>();
    adverts->AddComponent<RewardVideo>();
    adverts->AddComponent<SecondaryRewardedVideo>();
    // What the player sees of the stand-ins, over every scene.
    AddStandInOverlay(world);
}

}  // namespace scenes
