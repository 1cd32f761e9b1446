#pragma once
// The one global random generator of the game.
//
// Float ranges include both ends; integer ranges exclude the upper end.
// Unseeded runs draw their seed from the system's entropy; `Seed` makes a run
// repeatable. The distributions are our own arithmetic on a 64-bit PCG-style
// generator, so a seed gives the same numbers with any standard library.

#include <cstdint>

namespace pw {

class Random {
  public:
    static void Seed(std::uint64_t seed);
    static void SeedFromEntropy();
    static std::uint64_t CurrentSeed();

    // Uniform in [min, max] (both included); max < min swaps nothing: the
    // result then lies in [max, min].
    static float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();

    // The next raw 32 random bits.
    static std::uint32_t NextBits();

    // Where the generator stands: with SetState a run recorded from the
    // middle of a session draws the same numbers again.
    static std::uint64_t State();
    // Keeps the seed CurrentSeed reports.
    static void SetState(std::uint64_t seed, std::uint64_t state);
};

// A second stream, for what is only shown (particles): its draws never move
// the game's own numbers, so an effect added, removed or changed leaves the
// play of a seeded run as it was (where the stones spawn, how pieces spin).
// `Random::Seed` and `Random::SeedFromEntropy` seed it too, from the same
// seed, so a seeded run's pictures repeat as well.
class EffectRandom {
  public:
    // Uniform in [min, max] (both included), as Random::Range.
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();

    // Where this stream stands, as Random::State.
    static std::uint64_t State();
    static void SetState(std::uint64_t state);
};

}  // namespace pw
