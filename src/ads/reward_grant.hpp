#pragma once
// The reward both rewarded-video components grant: a revive (two more
// stones, no coins) or 100 coins with the menu's success panel. Which one
// is fixed when the showing is asked for, from the run's `isRevive`, so a
// stale flag cannot turn a menu video into a revive later.

namespace pw {
class World;
}

enum class RewardPurpose { Coins, Revive };

namespace reward {

inline constexpr int kCoins = 100;
inline constexpr int kReviveStones = 2;

// The purpose of a showing asked for now.
RewardPurpose PurposeNow();
// Grants the reward of `purpose`; clears `isRevive` for a revive.
void Grant(pw::World& world, RewardPurpose purpose);
// A showing of `purpose` ended without a reward (closed early, skipped):
// a revive is no longer pending.
void EndedWithoutReward(RewardPurpose purpose);
// Nothing could be shown: the menu's fail panel, and for a revive the
// match's notice (the flag is cleared).
void NothingToShow(pw::World& world, RewardPurpose purpose);

}  // namespace reward
