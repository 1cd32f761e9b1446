#include "scenes/splash/long_lived_adverts.hpp"

#include <memory>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "ads/scene_targets/scene_reward_targets.hpp"
#include "ads/secondary_rewarded_video.hpp"

namespace scenes {

void AddLongLivedAdverts(pw::World& world) {
    if (!world.FindService<RewardTargets>())
        world.SetService<RewardTargets>(std::make_shared<SceneRewardTargets>());
    auto adverts = world.CreateObject("Adverts");
    adverts->AddComponent<AdsController>();
    adverts->AddComponent<RewardVideo>();
    adverts->AddComponent<SecondaryRewardedVideo>();
}

}  // namespace scenes
