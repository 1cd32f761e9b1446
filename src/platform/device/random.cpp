/*
 * Draws random numbers from two PCG32 streams, one behind Random and one behind EffectRandom, so a
 * draw from one never advances the other. Both generators are made on first use. Seeding through
 * Random restarts both, while each SetState places its own stream and leaves the other alone.
 */
#include "platform/device/random.hpp"

#include <random>

namespace pw {
namespace {

// PCG32 (XSH RR): small, fast and well distributed.
struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t seed = 0;

    // The first Next, from state 0, leaves just the increment; the seed is then added and mixed by
    // the second. What was drawn before has no influence.
    void Reseed(std::uint64_t s) {
        seed = s;
        state = 0;
        Next();
        state += s;
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        // With rot 0 a plain shift by 32 would be undefined for a 32-bit value; the mask turns it
        // into 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

Pcg32& Generator() {
    static Pcg32 generator = [] {
        Pcg32 g;
        std::random_device device;
        g.Reseed((static_cast<std::uint64_t>(device()) << 32) ^ device());
        return g;
    }();
    return generator;
}

// The effects' stream: its own state, seeded from the game's seed.
Pcg32& EffectGenerator() {
    static Pcg32 generator = [] {
        Pcg32 g;
        // Reads the seed without drawing, and mixes it as ReseedBoth does, so both ways give the
        // same effects' stream.
        g.Reseed(Generator().seed ^ 0x9E3779B97F4A7C15ULL);
        return g;
    }();
    return generator;
}

void ReseedBoth(std::uint64_t seed) {
    Generator().Reseed(seed);
    EffectGenerator().Reseed(seed ^ 0x9E3779B97F4A7C15ULL);
}

// 24 bits over [0, 2^24] inclusive of both ends.
float UnitFrom(std::uint32_t bits) {
    // The remainder can reach 2^24 itself, which gives exactly 1. A float holds whole numbers up
    // to 2^24 without rounding.
    return static_cast<float>(bits % ((1u << 24) + 1u)) / static_cast<float>(1u << 24);
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    ReseedBoth(seed);
}

void Random::SeedFromEntropy() {
    std::random_device device;
    ReseedBoth((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

std::uint64_t Random::CurrentSeed() {
    return Generator().seed;
}

std::uint32_t Random::NextBits() {
    return Generator().Next();
}

std::uint64_t Random::State() {
    return Generator().state;
}

void Random::SetState(std::uint64_t seed, std::uint64_t state) {
    Generator().seed = seed;
    Generator().state = state;
}

std::uint64_t EffectRandom::State() {
    return EffectGenerator().state;
}

void EffectRandom::SetState(std::uint64_t state) {
    EffectGenerator().state = state;
}

float Random::Value() {
    return UnitFrom(NextBits());
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    // An empty range returns without a draw, so the stream does not move.
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    // For a span of 6 the limit is 4294967292, so the top four values are drawn again. One call
    // may therefore advance the stream more than once.
    do {
        draw = NextBits();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float EffectRandom::Value() {
    return UnitFrom(EffectGenerator().Next());
}

float EffectRandom::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace pw
