/*
 * Settles how a showing ends: granted, ended without reward, or never shown. The caller takes
 * PurposeNow when it asks for the showing and passes that value back to one of the other three
 * functions, which don't read `isRevive` again.
 */
#include "ads/reward_grant.hpp"

#include "ads/reward_targets.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"

namespace reward {

RewardPurpose PurposeNow() {
    return GameManager::Instance().isRevive ? RewardPurpose::Revive : RewardPurpose::Coins;
}

void Grant(pw::World& world, RewardPurpose purpose) {
    RewardTargets& targets = world.Service<RewardTargets>();
    if (purpose == RewardPurpose::Revive) {
        // Cleared before the offer is tried, so even a revive that comes too late leaves no flag
        // behind for the next PurposeNow.
        GameManager::Instance().isRevive = false;
        if (targets.Revive(kReviveStones)) {
            pw::Log::Outcome("reward: revive, 2 more stones");
        } else {
            pw::Log::Warning("reward: the revive offer is no longer up, nothing granted");
        }
        return;
    }
    targets.ShowRewardSuccess();
    // An addition to the stored balance: a total computed from memory would
    // write over coins the file holds and memory has not seen.
    world.prefs().AddInt(PrefKeys::TotalCash, kCoins);
    // The log texts spell out the amounts, so they must change together with kCoins and
    // kReviveStones.
    pw::Log::Outcome("reward: 100 coins");
}

void EndedWithoutReward(RewardPurpose purpose) {
    // A coins showing leaves the flag as it is.
    if (purpose == RewardPurpose::Revive) GameManager::Instance().isRevive = false;
}

void NothingToShow(pw::World& world, RewardPurpose purpose) {
    RewardTargets& targets = world.Service<RewardTargets>();
    if (purpose == RewardPurpose::Revive) {
        GameManager::Instance().isRevive = false;
        targets.ReviveUnavailable();
    }
    targets.ShowRewardFail();
}

}  // namespace reward
