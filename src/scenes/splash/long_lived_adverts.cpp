#include "scenes/splash/long_lived_adverts.hpp"

#include <memory>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "ads/scene_targets/scene_reward_targets.hpp"
#include "ads/secondary_rewarded_video.hpp"
#include "platform/sdk/local_game_services.hpp"

namespace scenes {

void AddLongLivedAdverts(pw::World& world) {
    if (!world.FindService<RewardTargets>())
        world.SetService<RewardTargets>(std::make_shared<SceneRewardTargets>());
    // The local provider, unless one is installed already.
    if (!world.FindService<pw::GameServices>())
        world.SetService<pw::GameServices>(std::make_shared<pw::LocalGameServices>(world));
    auto adverts = world.CreateObject("Adverts");
    adverts->AddComponent<AdsController>();
    adverts->AddComponent<RewardVideo>();
    adverts->AddComponent<SecondaryRewardedVideo>();
}

}  // namespace scenes
