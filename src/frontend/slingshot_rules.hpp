#pragma once
// Which slingshot each part of the game asks for, what the store calls each
// one, what the two that are sold cost, and whether this install owns one.

#include <optional>
#include <string>

namespace pw {
class PreferenceStore;
}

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

// The store's name of slingshot 1-3 ("" for another number).
const char* SlingshotName(int slingshot);
// Its price in coins: 0 for the free first one (and for another number).
int SlingshotPrice(int slingshot);
// The first is everyone's; the others once their bought flag holds 1.
bool SlingshotOwned(const pw::PreferenceStore& prefs, int slingshot);
// What a game scene of `mode` at Arcade `level` is called to the player:
// "Level 9", "Time Attack", "Distance".
std::string PlaceName(int mode, int level);

}  // namespace frontend
