/*
 * Maps a mode, and in Arcade also the level, to the slingshot it needs and the message that goes
 * with it. Time Attack and Distance have one fixed answer and ignore the level.
 */
#include "frontend/slingshot_rules.hpp"

namespace frontend {
namespace {

constexpr const char* kFirst = "Please Go To Store And Choose The First Slingshot To Continue.";
constexpr const char* kSecond = "Please Go To Store And Choose The Second Slingshot To Continue.";
constexpr const char* kThird = "Please Go To Store And Choose The Third Slingshot To Continue.";

// The Arcade's level ranges: levels up to `lastLevel` ask for `slingshot`.
struct ArcadeRange {
    int lastLevel;
    SlingshotRequirement requirement;
};
// The rows must stay in rising order of lastLevel, since the first row that reaches the level
// wins: level 8 passes over 7, stops at 14 and gets slingshot 2.
constexpr ArcadeRange kArcadeRanges[] = {{7, {1, kFirst}}, {14, {2, kSecond}}, {20, {3, kThird}}};
constexpr int kFirstLevel = 1;

}  // namespace

std::optional<SlingshotRequirement> RequiredSlingshot(int mode, int level) {
    switch (mode) {
        case kModeArcade:
            if (level < kFirstLevel) return std::nullopt;
            for (const ArcadeRange& range : kArcadeRanges) {
                if (level <= range.lastLevel) return range.requirement;
            }
            return std::nullopt;
        case kModeTimeAttack:
            return SlingshotRequirement{2, kSecond};
        case kModeDistance:
            return SlingshotRequirement{3, kThird};
        default:
            return std::nullopt;
    }
}

}  // namespace frontend
