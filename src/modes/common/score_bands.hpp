#pragma once
// The five bands a ring score falls into. They choose the pop-up colour and
// the Arcade sector a hit fills: band 4 (9 or more, "yellow"), 3 (7–8,
// "red"), 2 (5–6, "blue"), 1 (3–4, "black"), 0 (2 or fewer, "white").

#include <array>
#include <string>

namespace modes {

inline constexpr int kBandCount = 5;

// The band of a ring score, 0 (outer) to 4 (centre).
constexpr int BandOf(int ringScore) {
    if (ringScore >= 9) return 4;
    if (ringScore >= 7) return 3;
    if (ringScore >= 5) return 2;
    if (ringScore >= 3) return 1;
    return 0;
}

// The index into a mode's `colors` of a band's pop-up colour (the best band first).
constexpr int ColorIndexOf(int band) {
    return kBandCount - 1 - band;
}

// Sector names by band, as a fresh sector collection holds them.
inline const std::array<std::string, kBandCount> kSectorNames = {"white", "black", "blue", "red",
                                                                 "yellow"};
inline const std::string kSectorDone = "done";

}  // namespace modes
