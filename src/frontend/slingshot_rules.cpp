/*
 * Answers the slingshot questions from two constant tables, one for the Arcade's level ranges and
 * one for name, price and bought key. Nothing is cached: ownership is read from the preference
 * store on each call. Numbers count from 1, and Find turns them into table entries for the name,
 * price and ownership lookups.
 */
#include "frontend/slingshot_rules.hpp"

#include "persistence/preference_keys.hpp"
#include "platform/storage/preference_store.hpp"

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
// Must stay in ascending order, because the first range whose lastLevel is not below the level
// wins: level 7 gives slingshot 1, level 8 gives 2, level 15 gives 3, and level 21 matches none.
constexpr ArcadeRange kArcadeRanges[] = {{7, {1, kFirst}}, {14, {2, kSecond}}, {20, {3, kThird}}};
constexpr int kFirstLevel = 1;

struct Slingshot {
    const char* name;
    int price;
    const char* boughtKey;  // null: free
};
// The position is the slingshot's number minus one, so reordering the entries would change what a
// stored number means.
constexpr Slingshot kSlingshots[kSlingshotCount] = {
    {"Classic", 0, nullptr},
    {"Steel", kSling2Price, PrefKeys::Sling2Buy},
    {"Red Lacquer", kSling3Price, PrefKeys::Sling3Buy},
};

// Null for a number outside 1-3; each caller turns that into its own neutral answer.
const Slingshot* Find(int slingshot) {
    return slingshot >= 1 && slingshot <= kSlingshotCount ? &kSlingshots[slingshot - 1] : nullptr;
}

}  // namespace

std::optional<SlingshotRequirement> RequiredSlingshot(int mode, int level) {
    switch (mode) {
        case kModeArcade:
            // GameManager's level is 0 until one is chosen; without this check 0 would fall into
            // the first range and ask for slingshot 1.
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

const char* SlingshotName(int slingshot) {
    const Slingshot* s = Find(slingshot);
    return s ? s->name : "";
}

int SlingshotPrice(int slingshot) {
    const Slingshot* s = Find(slingshot);
    return s ? s->price : 0;
}

bool SlingshotOwned(const pw::PreferenceStore& prefs, int slingshot) {
    const Slingshot* s = Find(slingshot);
    if (!s) return false;
    // The null key is tested first, so the free slingshot never reaches the preference lookup.
    return !s->boughtKey || prefs.GetInt(s->boughtKey) == 1;
}

std::string PlaceName(int mode, int level) {
    switch (mode) {
        case kModeArcade:
            return "Level " + std::to_string(level);
        case kModeTimeAttack:
            return "Time Attack";
        case kModeDistance:
            return "Distance";
        default:
            return "This game";
    }
}

}  // namespace frontend
