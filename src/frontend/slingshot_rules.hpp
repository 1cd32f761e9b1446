#pragma once
// Which slingshot each part of the game asks for, and what the two that are
// sold cost.

#include <optional>

namespace frontend {

inline constexpr int kSlingshotCount = 3;
inline constexpr int kSling2Price = 300;
inline constexpr int kSling3Price = 600;

// The modes as the run-long record numbers them.
inline constexpr int kModeArcade = 1;
inline constexpr int kModeTimeAttack = 2;
inline constexpr int kModeDistance = 3;

struct SlingshotRequirement {
    int slingshot;        // 1, 2 or 3
    const char* message;  // shown on the game scene's error panel
};

// The slingshot a game scene of `mode` at Arcade `level` asks for; none
// for an Arcade level outside 1-20 or an unknown mode.
std::optional<SlingshotRequirement> RequiredSlingshot(int mode, int level);

}  // namespace frontend
