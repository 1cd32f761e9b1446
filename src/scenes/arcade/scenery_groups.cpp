#include "scenes/arcade/scenery_groups.hpp"

#include <cmath>

#include "scenes/kit/breakables.hpp"
#include "scenes/kit/scenery_props.hpp"

namespace scenes::arcade {
namespace {

// The plane in which side-view flights run (a loaded stone's z).
constexpr float kFlightZ = -0.65f;
// Decorations stand this far behind the flight plane (away from the side
// camera), so they never cover a target.
constexpr float kDecorZ = 3.5f;
// Watermelons side by side on a table or cart lie across it.
constexpr float kAcross = 90.0f;
constexpr float kPairX = 0.45f;  // centres of two watermelons lying across
// TV sets and plates face the sling; turned part-way towards the side
// camera (yaw turns +x towards -z), both views see their fronts.
constexpr float kTvTurn = 35.0f;
constexpr float kPlateTurn = 45.0f;
// Three bottles along a shelf board, and two below them.
constexpr float kRowX = 1.0f;
constexpr float kLowerPairX = 0.6f;

using Load = std::vector<Placement>;

Placement At(const char* name, float x, Load load = {}) {
    return {name, {x, 0, 0}, {}, std::move(load)};
}
Placement Decor(const char* name, float x, float yaw = 0.0f, float z = kDecorZ) {
    return {name, {x, 0, z}, {0, yaw, 0}, {}};
}
Placement Bottle(float x, float y = 0.0f) {
    return {kBottleTemplate, {x, y, 0}, {}, {}};
}
Placement Melon(float x, float yaw = 0.0f) {
    return {kWatermelonTemplate, {x, 0, 0}, {0, yaw, 0}, {}};
}
Placement Tv(float x = 0.0f) {
    return {kTvSetTemplate, {x, 0, 0}, {0, kTvTurn, 0}, {}};
}
Placement Plate(float x, float y = 0.0f) {
    return {kPlateTemplate, {x, y, 0}, {0, kPlateTurn, 0}, {}};
}
Placement Board(const char* name) {
    return {name, {}, {}, {}};
}

// `count` objects of a template evenly round a turntable, all facing the
// sling as it starts to turn.
Load Round(const char* name, int count, float phase = 0.0f) {
    Load load;
    for (int i = 0; i < count; ++i) {
        const float degrees = phase + 360.0f * static_cast<float>(i) / static_cast<float>(count);
        const float a = degrees * pw::mathf::kDegToRad;
        load.push_back({name,
                        {kTurntableLoadRadius * std::cos(a), 0, kTurntableLoadRadius * std::sin(a)},
                        {},
                        {}});
    }
    return load;
}

// The top row of three bottles and two on the board below.
Load ShelfOfBottles() {
    return {Bottle(-kRowX), Bottle(0), Bottle(kRowX), Bottle(-kLowerPairX, kShelfLowerBoard),
            Bottle(kLowerPairX, kShelfLowerBoard)};
}
Load Pair(Placement a, Placement b) {
    return {std::move(a), std::move(b)};
}
Load BottlePair() {
    return Pair(Bottle(-0.45f), Bottle(0.45f));
}
Load MelonPair() {
    return Pair(Melon(-kPairX, kAcross), Melon(kPairX, kAcross));
}

std::vector<SceneryGroup> Build() {
    std::vector<SceneryGroup> g(18);
    // 0 (level 2): 3 bottles.
    g[0] = {{1, 0, kFlightZ},
            {At(kTableTemplate, 0, BottlePair()), At(kCrateTemplate, -5, {Bottle(0)}),
             Decor(kBarrelTemplate, -3), Decor(kHayBaleTemplate, 3, 20)}};
    // 1 (level 3): 5 watermelons.
    g[1] = {{0, 0, kFlightZ},
            {At(kCrateTemplate, 4, {Melon(0)}), At(kTableTemplate, 0, MelonPair()),
             At(kBarrelTemplate, -4, {Melon(0)}), At(kStandTemplate, -8, {Melon(0)}),
             Decor(kHayBaleTemplate, 2), Decor(kHayBaleTemplate, -6, 70, 4.5f)}};
    // 2 (level 4): 3 TV sets.
    g[2] = {{-12, 0, kFlightZ},
            {At(kTableTemplate, 0, {Tv()}), At(kCrateTemplate, -5, {Tv()}),
             At(kTableTemplate, -10, {Tv()}), Decor(kBarrelTemplate, -7.5f),
             Decor(kCrateTemplate, 2.5f, 15)}};
    // 3 (level 5, the dead zone close in): 5 plates.
    g[3] = {{3.5f, 0, kFlightZ},
            {At(kShelfTemplate, 0, {Plate(-0.8f), Plate(0.8f), Plate(0, kShelfLowerBoard)}),
             At(kTableTemplate, 5, {Plate(0)}), At(kStandTemplate, -5, {Plate(0)}),
             Decor(kBarrelTemplate, 2.5f)}};
    // 4 (level 6): 4 bottles, two of them riding a cart.
    g[4] = {{-4, 0, kFlightZ},
            {At(kShortCartTemplate, 0, Pair(Bottle(-0.4f), Bottle(0.4f))),
             At(kTableTemplate, -6.5f, BottlePair()), Decor(kHayBaleTemplate, -4, 30)}};
    // 5 (level 7): 7 bottles.
    g[5] = {{-6, 0, kFlightZ},
            {At(kShelfTemplate, 0, ShelfOfBottles()), At(kCrateTemplate, 5, {Bottle(0)}),
             At(kBarrelTemplate, -5, {Bottle(0)}), Decor(kCrateTemplate, 3),
             Decor(kHayBaleTemplate, -7, 60, 4.5f)}};
    // 6 (level 8, ring hits): a board riding a cart, a tall one behind.
    g[6] = {{-8, 0, kFlightZ},
            {At(kCartTemplate, 0, {Board(kRingBoardMiniTemplate)}), At(kRingBoardTallTemplate, -9),
             Decor(kHayBaleTemplate, -3, 0, 4.5f), Decor(kBarrelTemplate, 4)}};
    // 7 (level 9): 13 bottles.
    g[7] = {{-9, 0, kFlightZ},
            {At(kShelfTemplate, 0, ShelfOfBottles()), At(kTableTemplate, 5, BottlePair()),
             At(kShortCartTemplate, -7.5f, Pair(Bottle(-0.4f), Bottle(0.4f))),
             At(kCrateTemplate, -12.5f, {Bottle(0)}), At(kBarrelTemplate, 9, {Bottle(0)}),
             At(kStandTemplate, 11, {Bottle(0)}), At(kTallStandTemplate, -14.5f, {Bottle(0)})}};
    // 8 (level 10): 11 watermelons, six of them turning.
    g[8] = {{-12, 0, kFlightZ},
            {At(kTurntableTemplate, 0, Round(kWatermelonTemplate, 3)),
             At(kTableTemplate, 5, MelonPair()), At(kCrateTemplate, -4.5f, {Melon(0)}),
             At(kBarrelTemplate, 8.5f, {Melon(0)}),
             At(kRaisedTurntableTemplate, -10, Round(kWatermelonTemplate, 3, 60)),
             At(kStandTemplate, -14, {Melon(0)}), Decor(kHayBaleTemplate, 3, 40, 4.5f)}};
    // 9 (level 11): 5 TV sets, one riding a cart and one turning.
    g[9] = {{-10, 0, kFlightZ},
            {At(kTableTemplate, 0, {Tv()}), At(kTableTemplate, 5, {Tv()}),
             At(kCrateTemplate, -5, {Tv()}), At(kShortCartTemplate, -11, {Tv()}),
             At(kRaisedTurntableTemplate, -17, {Tv()}), Decor(kBarrelTemplate, 2.5f)}};
    // 10 (level 12): 6 plates and 5 bottles.
    g[10] = {{-10, 0, kFlightZ},
             {At(kShelfTemplate, 0,
                 {Plate(-kRowX), Plate(0), Plate(kRowX), Bottle(-kLowerPairX, kShelfLowerBoard),
                  Bottle(kLowerPairX, kShelfLowerBoard)}),
              At(kTableTemplate, 5, Pair(Plate(-0.4f), Bottle(0.45f))),
              At(kShortCartTemplate, -7, Pair(Bottle(-0.4f), Bottle(0.4f))),
              At(kCrateTemplate, 9, {Plate(0)}), At(kStandTemplate, -12, {Plate(0)})}};
    // 11 (level 13): 10 bottles, four of them turning.
    g[11] = {{-12, 0, kFlightZ},
             {At(kRaisedTurntableTemplate, 0, Round(kBottleTemplate, 4, 45)),
              At(kShelfTemplate, 6, {Bottle(-kRowX), Bottle(0), Bottle(kRowX)}),
              At(kShortCartTemplate, -7, Pair(Bottle(-0.4f), Bottle(0.4f))),
              At(kCrateTemplate, 11, {Bottle(0)}), Decor(kHayBaleTemplate, 3, 10)}};
    // 12 (levels 14 and 17, ring hits): a board turning, a tall one and a small one.
    g[12] = {
        {-8, 0, kFlightZ},
        {At(kTurntableTemplate, 5, {Board(kRingBoardMiniTemplate)}), At(kRingBoardTallTemplate, -2),
         At(kRingBoardSmallTemplate, -9), Decor(kBarrelTemplate, 2, 0, 4.5f)}};
    // 13 (level 15): 7 watermelons, two riding a cart and three turning.
    g[13] = {{-10, 0, kFlightZ},
             {At(kCartTemplate, 0, MelonPair()),
              At(kTurntableTemplate, -9, Round(kWatermelonTemplate, 3, 30)),
              At(kCrateTemplate, 8, {Melon(0)}), At(kBarrelTemplate, 11, {Melon(0)})}};
    // 14 (level 16): 8 bottles and 5 watermelons.
    g[14] = {{-11, 0, kFlightZ},
             {At(kShelfTemplate, 0, ShelfOfBottles()),
              At(kTurntableTemplate, 6, Round(kWatermelonTemplate, 3)),
              At(kShortCartTemplate, -7, Pair(Bottle(-0.4f), Bottle(0.4f))),
              At(kTableTemplate, -12, Pair(Melon(-kPairX, kAcross), Bottle(0.45f))),
              At(kBarrelTemplate, 10, {Melon(0)})}};
    // 15 (level 18): 7 bottles, three riding a cart and three turning; the
    // one in front stands low, so it never hides the cart. Its target asks
    // for more than the bottles pay: a ring board makes up the rest.
    g[15] = {{-8, 0, kFlightZ},
             {At(kCartTemplate, 0, {Bottle(-0.5f), Bottle(0), Bottle(0.5f)}),
              At(kRaisedTurntableTemplate, -9, Round(kBottleTemplate, 3)),
              At(kStandTemplate, 8, {Bottle(0)}), At(kRingBoardSmallTemplate, -15),
              Decor(kHayBaleTemplate, 4, 80)}};
    // 16 (level 19): 11 watermelons, and a ring board for the points they
    // do not pay, high at the back (as in group 17).
    g[16] = {{-16, 0, kFlightZ},
             {At(kCartTemplate, 0, MelonPair()),
              At(kTurntableTemplate, -9, Round(kWatermelonTemplate, 3)),
              At(kRaisedTurntableTemplate, 8, Round(kWatermelonTemplate, 3, 60)),
              At(kTableTemplate, -14, MelonPair()), At(kStandTemplate, 12, {Melon(0)}),
              At(kRingBoardTallTemplate, -16.5f)}};
    // 17 (level 20): 8 bottles and 5 watermelons, and a ring board for the
    // points they do not pay: high at the back, above every path to them, so
    // it catches no stone meant for a bottle and is a throw of its own.
    g[17] = {{-11, 0, kFlightZ},
             {At(kShelfTemplate, 0, ShelfOfBottles()),
              At(kShortCartTemplate, -7, Pair(Melon(-kPairX, kAcross), Bottle(0.45f))),
              At(kRaisedTurntableTemplate, 6, Round(kWatermelonTemplate, 3)),
              At(kTableTemplate, 11, Pair(Melon(-kPairX, kAcross), Bottle(0.45f))),
              At(kCrateTemplate, -12, {Bottle(0)}), At(kRingBoardTallTemplate, -14)}};
    return g;
}

}  // namespace

std::span<const SceneryGroup> SceneryGroups() {
    static const std::vector<SceneryGroup> groups = Build();
    return groups;
}

}  // namespace scenes::arcade
