// The colour-blind palette tells its colours apart for players without red
// or green cones: each pair of colours that must read differently (the five
// score bands among themselves, and the marker of the last hit against each
// band it may sit on) stays a clear CIELAB distance apart in normal vision
// and under simulated protanopia and deuteranopia. The usual archery
// colours do not: their green marker on the red band merges for a
// deuteranope, which is what the palette is for.
//
// The simulation is Machado, Oliveira and Fernandes (2009) at full severity,
// applied to linear sRGB; the distance is CIE 1976 ΔE*ab under D65.

#include "scenes/kit/band_palette.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Triple = std::array<double, 3>;

struct Vision {
    const char* name;
    Matrix simulate;  // on linear sRGB
};

const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
};

// A clear difference at a glance: about a quarter of the way from black to white.
constexpr double kMargin = 25.0;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Triple LabSeenBy(const Vision& vision, pw::Color colour) {
    const Triple linear{Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    Triple seen{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            seen[i] += vision.simulate[i][j] * linear[j];
        seen[i] = std::clamp(seen[i], 0.0, 1.0);
    }
    const double x = 0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2];
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = 0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2];
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Distance(const Triple& a, const Triple& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The pairs of a palette that must read apart, each with a name.
struct Pair {
    std::string name;
    pw::Color a, b;
};
std::vector<Pair> PairsOf(const scenes::BandPalette& palette) {
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < palette.bands.size(); ++i) {
        for (std::size_t j = i + 1; j < palette.bands.size(); ++j)
            pairs.push_back({"band " + std::to_string(i) + " / band " + std::to_string(j),
                             palette.bands[i], palette.bands[j]});
        pairs.push_back(
            {"marker / band " + std::to_string(i), palette.hitMarker, palette.bands[i]});
    }
    return pairs;
}

// The pairs closer than the margin, as "vision: pair (distance)".
std::vector<std::string> Merged(const scenes::BandPalette& palette) {
    std::vector<std::string> merged;
    for (const Vision& vision : kVisions) {
        for (const Pair& pair : PairsOf(palette)) {
            const double d = Distance(LabSeenBy(vision, pair.a), LabSeenBy(vision, pair.b));
            if (d < kMargin)
                merged.push_back(std::string(vision.name) + ": " + pair.name + " (" +
                                 std::to_string(d) + ")");
        }
    }
    return merged;
}

TEST(BandPalette, TheColourBlindOneKeepsEveryPairApartInEachVision) {
    std::string listed;
    for (const std::string& m : Merged(scenes::ColourBlindBandPalette()))
        listed += "\n  " + m;
    EXPECT_TRUE(listed.empty()) << listed;
}

TEST(BandPalette, TheUsualOneMergesTheMarkerAndTheRedBandForADeuteranope) {
    const std::vector<std::string> merged = Merged(scenes::UsualBandPalette());
    const std::string expected = "deuteranopia: marker / band 1 ";
    const bool found = std::any_of(merged.begin(), merged.end(), [&](const std::string& m) {
        return m.compare(0, expected.size(), expected) == 0;
    });
    EXPECT_TRUE(found);
}

// The distance check itself, on colours whose answer is known: black and
// white are 100 apart in every vision, pure red and pure green nearly merge
// for a deuteranope (the textbook confusion) and stay far apart otherwise.
TEST(BandPalette, TheSimulationSeesTheKnownConfusions) {
    const pw::Color black{0, 0, 0, 1}, white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
    for (const Vision& vision : kVisions)
        EXPECT_NEAR(Distance(LabSeenBy(vision, black), LabSeenBy(vision, white)), 100.0, 0.5)
            << vision.name;
    EXPECT_GT(Distance(LabSeenBy(kVisions[0], red), LabSeenBy(kVisions[0], green)), 80.0);
    EXPECT_LT(Distance(LabSeenBy(kVisions[2], red), LabSeenBy(kVisions[2], green)),
              Distance(LabSeenBy(kVisions[0], red), LabSeenBy(kVisions[0], green)) / 2);
}

}  // namespace
