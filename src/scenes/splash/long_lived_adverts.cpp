#include "scenes/splash/long_lived_adverts.hpp"

#include <memory>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "ads/scene_targets/scene_reward_targets.hpp"
#include "ads/secondary_rewarded_video.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/sdk/stand_in_settings.hpp"

namespace scenes {

void AddLongLivedAdverts(pw::World& world) {
    if (!world.FindService<RewardTargets>())
        world.SetService<RewardTargets>(std::make_shared<SceneRewardTargets>());
    // The local provider, unless one is installed already.
    if (!world.FindService<pw::GameServices>())
        world.SetService<pw::GameServices>(std::make_shared<pw::LocalGameServices>(world));
    if (!AdsController::Ads) {
        // The stand-ins' script of this install, if it has one.
        pw::ApplyStandInSettings(
            world.dataFolder() + "/" + pw::kStandInSettingsFile,
            dynamic_cast<pw::LocalAdNetwork*>(&world.Service<pw::AdServices>().network()),
            &world.Service<pw::SecondAdService>(),
            dynamic_cast<pw::LocalGameServices*>(world.FindService<pw::GameServices>()));
    }
    auto adverts = world.CreateObject("Adverts");
    adverts->AddComponent<AdsController>();
    adverts->AddComponent<RewardVideo>();
    adverts->AddComponent<SecondaryRewardedVideo>();
}

}  // namespace scenes
