/*
 * Assembles two backdrops from simple solids and registers each with the world under a name the
 * caller picks. A backdrop function lays down its fixed landmarks, scatters trees and smaller
 * items with `BackdropSpot`, which keeps them in bands outside the play area, and ends with hills
 * on the horizon. Random choices come from `Scatter` with fixed seeds, so the order and number of
 * draws decide where things stand. The small builders place parts by their centres, in coordinates
 * of the piece or of a node they create.
 */
#include "scenes/kit/environment_pieces.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/render/mesh_builder.hpp"
#include "scenes/kit/baked_scenery.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {
namespace {

using pw::Color;
using pw::MeshBuilder;
using pw::Vector3;

// The bands the pieces may fill (piece-local, so that an anchor 6 m along x
// keeps them where they must be).
constexpr float kBehindFieldZ = 17.0f;     // z >= 16
// An anchor shifted 6 m towards the field brings this edge to x = -82, still beyond the -80 limit.
// The z edges keep only 1 to 2 m to spare, because the anchor moves along x alone.
constexpr float kBehindTargetsX = -88.0f;  // x <= -80
constexpr float kBehindCameraZ = -66.0f;   // z <= -64
constexpr float kClearZ = -13.0f;          // the side camera's view starts past this

// Both are baked into one mesh per colour (see baked_scenery.hpp).

// A small repeatable generator, so the backdrop is the same every run.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    // Steps a linear congruential generator; the unsigned product wraps modulo 2^32, which is part
    // of the scheme. The low 8 bits are dropped since they repeat with short periods, and the 24
    // bits left fit a float exactly, so the result runs from 0 up to but not including 1.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

  private:
    std::uint32_t state_;
};

// Where a backdrop item of that reach (its radius in plan) may stand: one
// of the three bands, picked in turn.
Vector3 BackdropSpot(Scatter& s, int i, float depth, float reach) {
    // Half of the indices go behind the field and a quarter to each of the other bands. `reach`
    // moves the centre past the edge so that the whole item stays beyond it: a tree with reach 5.6
    // behind the field gets z from 22.6 to 62.6 at depth 40. Braces evaluate left to right, so x
    // is drawn before z, and each call uses two draws.
    switch (i % 4) {
        case 0:
        case 1: {  // behind the field, along its whole length
            const float z = kBehindFieldZ + reach;
            return {s.Range(-80, 140), 0, s.Range(z, z + depth)};
        }
        case 2: {  // behind the targets, across the view
            const float x = kBehindTargetsX - reach;
            return {s.Range(x - depth, x), 0, s.Range(kClearZ + reach, 70)};
        }
        default: {  // behind the side camera
            const float z = kBehindCameraZ - reach;
            return {s.Range(-80, 140), 0, s.Range(z - depth, z)};
        }
    }
}

// A gable roof along x: a three-sided prism, its ridge up, standing on the
// eaves at `eaves` (the centre of its base).
void Gable(pw::World& w, const pw::Ref<pw::SceneObject>& parent, Vector3 eaves, float length,
           float width, float height, Color color) {
    // A three-sided cylinder of radius 1 has an edge 1 from its axis along
    // its own x and the opposite face 0.5 from it: turned so that x points
    // up, then scaled in its own frame to the roof's height and width.
    const float up = height / 1.5f;
    // An equilateral triangle in a circle of radius 1 has sides of the square root of 3. For the
    // barn, height 3.6 gives `up` 2.4: the base lies at y 6, the axis at 7.2 and the ridge at 9.6.
    const float across = width / std::sqrt(3.0f);
    Prop(w, "Roof", parent, MeshBuilder::Cylinder(1.0f, length, 3), color,
         {{eaves.x, eaves.y + 0.5f * up, eaves.z}, {0, 0, 90}, {up, 1.0f, across}});
}

struct Palette {
    Color trunk;
    Color crowns[3];
    Color hills[2];
};

// Sizes are fractions of `height`, though the upper crown ends at 1.08 of it. The widest reach
// from the trunk is about 0.37 of the height, inside the 0.4 that `Trees` reserves. The crown's
// yaw comes from `at.x`, which varies the facets without spending a draw.
void RoundTree(pw::World& w, const pw::Ref<pw::SceneObject>& parent, const std::string& name,
               Vector3 at, float height, Color trunk, Color crown) {
    auto tree = Node(w, name, parent, {at});
    Prop(w, "Trunk", tree, MeshBuilder::Cylinder(height * 0.05f, height * 0.5f, 6), trunk,
         {{0, height * 0.25f, 0}});
    Prop(w, "Crown", tree, MeshBuilder::Sphere(height * 0.3f, 7), crown,
         {{0, height * 0.68f, 0}, {0, at.x * 13.0f, 0}, {1.0f, 0.9f, 1.0f}});
    Prop(w, "Crown2", tree, MeshBuilder::Sphere(height * 0.2f, 6), crown,
         {{height * 0.15f, height * 0.88f, height * 0.08f}});
}

// The lower cone is the widest part at 0.3 of the height passed in. `Trees` passes 1.2 times the
// drawn height, so it reaches 0.36 of that draw, still under the reserved 0.4.
void PineTree(pw::World& w, const pw::Ref<pw::SceneObject>& parent, const std::string& name,
              Vector3 at, float height, Color trunk, Color crown) {
    auto tree = Node(w, name, parent, {at});
    Prop(w, "Trunk", tree, MeshBuilder::Cylinder(height * 0.045f, height * 0.3f, 6), trunk,
         {{0, height * 0.15f, 0}});
    Prop(w, "Lower", tree, MeshBuilder::Cone(height * 0.3f, height * 0.55f, 7), crown,
         {{0, height * 0.45f, 0}});
    Prop(w, "Upper", tree, MeshBuilder::Cone(height * 0.22f, height * 0.45f, 7), crown,
         {{0, height * 0.75f, 0}});
}

void Bush(pw::World& w, const pw::Ref<pw::SceneObject>& parent, Vector3 at, float size,
          Color color) {
    Prop(w, "Bush", parent, MeshBuilder::Sphere(size, 6), color,
         {{at.x, size * 0.45f, at.z}, {0, at.x * 31.0f, 0}, {1.3f, 0.75f, 1.0f}});
}

void Rock(pw::World& w, const pw::Ref<pw::SceneObject>& parent, Vector3 at, float size,
          Color color) {
    Prop(w, "Rock", parent, MeshBuilder::Sphere(size, 5), color,
         {{at.x, size * 0.3f, at.z}, {at.z * 7.0f, at.x * 17.0f, 0}, {1.4f, 0.7f, 1.1f}});
}

// Low hills on the horizon: great flattened domes, mostly below the ground.
void Hills(pw::World& w, const pw::Ref<pw::SceneObject>& parent, const Palette& p) {
    struct Hill {
        float x, z, radius, height;
    };
    const Hill hills[] = {{-40, 190, 70, 26}, {60, 210, 90, 34},    {170, 180, 60, 22},
                          {-230, 60, 80, 30}, {-240, -130, 70, 24}, {-200, 150, 60, 28},
                          {20, -200, 80, 26}, {150, -190, 70, 22},  {-110, -200, 60, 24},
                          {260, 60, 60, 20}};
    int i = 0;
    for (const Hill& h : hills) {
        // Scaling the sphere by height / radius makes its half height equal `height`, and the
        // centre sits 0.55 of that below ground, leaving 0.45 above it. The first hill, height 26,
        // is centred at y -14.3 and rises to 11.7.
        Prop(w, "Hill" + std::to_string(i), parent, MeshBuilder::Sphere(h.radius, 14),
             p.hills[i % 2],
             {{h.x, -h.radius * 0.55f * h.height / h.radius, h.z},
              {},
              {1.0f, h.height / h.radius, 0.7f}});
        ++i;
    }
}

void Trees(pw::World& w, const pw::Ref<pw::SceneObject>& parent, const Palette& p,
           std::uint32_t seed, int count, bool pines) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const float height = s.Range(7, 14);
        const Vector3 at = BackdropSpot(s, i, 40.0f, height * 0.4f);
        const Color crown = p.crowns[i % 3];
        const std::string name = "Tree" + std::to_string(i);
        // With pines on, every third tree is one, so `crowns[0]` goes to pines alone and round
        // trees share the other two colours. As 3 and 4 have no common factor, the pines still
        // fall in all the bands.
        if (pines && i % 3 == 0) {
            PineTree(w, parent, name, at, height * 1.2f, p.trunk, crown);
        } else {
            RoundTree(w, parent, name, at, height, p.trunk, crown);
        }
    }
}

// ---- The farm meadow ------------------------------------------------------------------

const Palette kMeadow{
    Color::FromBytes(112, 78, 48),
    {Color::FromBytes(66, 140, 62), Color::FromBytes(92, 160, 70), Color::FromBytes(48, 112, 66)},
    {Color::FromBytes(104, 160, 80), Color::FromBytes(86, 146, 76)}};

void Fence(pw::World& w, const pw::Ref<pw::SceneObject>& parent, float z, float from, float to,
           Color wood) {
    auto fence = Node(w, "Fence", parent, {{(from + to) / 2, 0, z}});
    const float length = to - from;
    for (float y : {0.45f, 0.85f}) {
        Prop(w, "Rail", fence, MeshBuilder::Box({length, 0.1f, 0.06f}), wood, {{0, y, 0}});
    }
    // Posts stand every 3 m from `from`, and the end gets one only if the length divides evenly:
    // from -80 to 140 gives 74 posts, the last at 139. Subtracting the midpoint turns x into the
    // fence node's own coordinate.
    for (float x = from; x <= to; x += 3.0f) {
        Prop(w, "Post", fence, MeshBuilder::Box({0.14f, 1.1f, 0.14f}), wood,
             {{x - (from + to) / 2, 0.55f, 0}});
    }
}

void Barn(pw::World& w, const pw::Ref<pw::SceneObject>& parent, Vector3 at) {
    const Color red = Color::FromBytes(178, 52, 44);
    const Color white = Color::FromBytes(240, 236, 226);
    const Color roof = Color::FromBytes(80, 72, 76);
    auto barn = Node(w, "Barn", parent, {at});
    Prop(w, "Walls", barn, MeshBuilder::Box({12, 6, 8}), red, {{0, 3, 0}});
    Gable(w, barn, {0, 6, 0}, 12.6f, 9.0f, 3.6f, roof);
    // The barn door and its white cross, on the side facing the field.
    Prop(w, "Door", barn, MeshBuilder::Box({4, 4.2f, 0.1f}), Color::FromBytes(150, 40, 36),
         {{0, 2.1f, -4.05f}});
    Prop(w, "Frame", barn, MeshBuilder::Box({4.3f, 0.25f, 0.12f}), white, {{0, 4.25f, -4.06f}});
    // The planks follow the door's diagonals, as atan(4.2 / 4) is about 46 degrees. Door, frame
    // and cross are set at growing distances from the wall so that their faces do not coincide and
    // flicker.
    Prop(w, "CrossA", barn, MeshBuilder::Box({5.4f, 0.22f, 0.12f}), white,
         {{0, 2.1f, -4.08f}, {0, 0, 46}});
    Prop(w, "CrossB", barn, MeshBuilder::Box({5.4f, 0.22f, 0.12f}), white,
         {{0, 2.1f, -4.08f}, {0, 0, -46}});
    Prop(w, "Loft", barn, MeshBuilder::Box({1.6f, 1.4f, 0.1f}), white, {{0, 6.6f, -4.05f}});
    // A silo beside it.
    Prop(w, "Silo", barn, MeshBuilder::Cylinder(2.2f, 10, 12), Color::FromBytes(200, 200, 196),
         {{8.5f, 5, 1}});
    Prop(w, "SiloTop", barn, MeshBuilder::Sphere(2.25f, 12), Color::FromBytes(110, 140, 170),
         {{8.5f, 10, 1}});
    for (int i = 0; i < 4; ++i) {
        Prop(w, "Bale" + std::to_string(i), barn, MeshBuilder::Cylinder(0.7f, 1.3f, 10),
             Color::FromBytes(226, 196, 96),
             {{-8.0f + 1.6f * (i % 2), 0.7f + 1.3f * (i / 3), -6.0f + 1.4f * i}, {90, 0, 0}});
    }
}

void FarmMeadow(pw::World& w, const pw::Ref<pw::SceneObject>& root) {
    const Color wood = Color::FromBytes(150, 112, 72);
    Fence(w, root, kBehindFieldZ, -80, 140, wood);
    Fence(w, root, kBehindCameraZ, -80, 140, wood);
    Barn(w, root, {38, 0, 36});
    Trees(w, root, kMeadow, 7u, 64, /*pines=*/true);
    // One generator serves the bushes and then the flowers, so changing the number of bushes moves
    // the flowers as well.
    Scatter s(11u);
    for (int i = 0; i < 48; ++i) {
        const float size = s.Range(0.8f, 1.6f);
        Bush(w, root, BackdropSpot(s, i, 12.0f, size * 1.4f), size, kMeadow.crowns[(i + 1) % 3]);
    }
    // A few flowers of colour in the grass behind the fence.
    const Color blossoms[] = {Color::FromBytes(250, 220, 70), Color::FromBytes(240, 110, 120),
                              Color::FromBytes(250, 250, 250)};
    for (int i = 0; i < 40; ++i) {
        // Odd flowers take band 0, behind the field, and even ones band 3, behind the side camera;
        // the band behind the targets gets none.
        const Vector3 at = BackdropSpot(s, i % 2 ? 0 : 3, 10.0f, 0.5f);
        Prop(w, "Flower", root, MeshBuilder::Sphere(0.25f, 5), blossoms[i % 3],
             {{at.x, 0.3f, at.z}});
    }
    Hills(w, root, kMeadow);
}

// ---- The autumn village ----------------------------------------------------------------

const Palette kAutumn{
    Color::FromBytes(96, 66, 44),
    {Color::FromBytes(232, 128, 40), Color::FromBytes(214, 80, 44), Color::FromBytes(240, 188, 60)},
    {Color::FromBytes(150, 150, 80), Color::FromBytes(168, 138, 76)}};

// A house facing -z (the field) or +x (the sling) with a pyramid roof.
void House(pw::World& w, const pw::Ref<pw::SceneObject>& parent, const std::string& name,
           Vector3 at, float yaw, Vector3 size, Color walls, Color roof) {
    auto house = Node(w, name, parent, {at, {0, yaw, 0}});
    Prop(w, "Walls", house, MeshBuilder::Box(size), walls, {{0, size.y / 2, 0}});
    Gable(w, house, {0, size.y, 0}, size.x + 0.6f, size.z + 0.8f, size.y * 0.6f, roof);
    Prop(w, "Chimney", house, MeshBuilder::Box({0.7f, 2.0f, 0.7f}), Color::FromBytes(150, 90, 70),
         {{size.x * 0.25f, size.y + 1.2f, size.z * 0.15f}});
    const Color glass = Color::FromBytes(90, 130, 170);
    const Color door = Color::FromBytes(110, 70, 40);
    Prop(w, "Door", house, MeshBuilder::Box({1.1f, 2.0f, 0.1f}), door,
         {{0, 1.0f, -size.z / 2 - 0.05f}});
    for (int side = 0; side < 2; ++side) {
        Prop(w, "Window" + std::to_string(side), house, MeshBuilder::Box({1.0f, 1.0f, 0.1f}), glass,
             {{(side ? 1 : -1) * size.x * 0.3f, size.y * 0.6f, -size.z / 2 - 0.05f}});
    }
}

void Church(pw::World& w, const pw::Ref<pw::SceneObject>& parent, Vector3 at) {
    const Color stone = Color::FromBytes(214, 204, 184);
    auto church = Node(w, "Church", parent, {at});
    Prop(w, "Nave", church, MeshBuilder::Box({14, 7, 7}), stone, {{0, 3.5f, 0}});
    Gable(w, church, {0, 7, 0}, 14.4f, 7.8f, 3.8f, Color::FromBytes(150, 70, 50));
    Prop(w, "Tower", church, MeshBuilder::Box({4, 14, 4}), stone, {{-8, 7, 0}});
    // The cone has four sides, and the 45 degree turn sets them parallel to the tower's. Their
    // half width is 3 / sqrt(2), about 2.12, so the spire slightly overhangs the tower's 2.
    Prop(w, "Spire", church, MeshBuilder::Cone(3.0f, 7, 4), Color::FromBytes(90, 100, 120),
         {{-8, 17.5f, 0}, {0, 45, 0}});
    Prop(w, "Clock", church, MeshBuilder::Cylinder(0.9f, 0.1f, 12), Color::FromBytes(250, 250, 240),
         {{-8, 11.5f, -2.06f}, {90, 0, 0}});
}

void StoneWall(pw::World& w, const pw::Ref<pw::SceneObject>& parent, float z, float from,
               float to) {
    const Color stones[] = {Color::FromBytes(150, 146, 136), Color::FromBytes(128, 124, 118)};
    int i = 0;
    // Blocks 1.5 long at steps of 1.6 leave a narrow joint, and yaws of -3, 0 and 3 degrees in
    // turn roughen the line. `to` is excluded: between -80 and 140 the last of 138 stones is
    // centred at about 139.2.
    for (float x = from; x < to; x += 1.6f, ++i) {
        Prop(w, "WallStone", parent, MeshBuilder::Box({1.5f, 0.9f, 0.8f}), stones[i % 2],
             {{x, 0.45f, z}, {0, (i % 3 - 1) * 3.0f, 0}});
    }
}

void AutumnVillage(pw::World& w, const pw::Ref<pw::SceneObject>& root) {
    StoneWall(w, root, kBehindFieldZ, -80, 140);
    const Color walls[] = {Color::FromBytes(244, 232, 204), Color::FromBytes(236, 208, 160),
                           Color::FromBytes(250, 246, 236), Color::FromBytes(222, 186, 150)};
    const Color roofs[] = {Color::FromBytes(178, 64, 44), Color::FromBytes(120, 70, 50),
                           Color::FromBytes(196, 100, 50)};
    struct Spot {
        float x, z, yaw;
    };
    // Houses along the field (facing it), behind the targets (facing the
    // sling) and behind the side camera.
    const Spot houses[] = {{-50, 30, 0},   {-28, 26, 10},   {-6, 32, -8},    {20, 27, 4},
                           {60, 30, -6},   {84, 26, 12},    {110, 31, 0},    {-100, -4, -90},
                           {-98, 20, -80}, {-104, 46, -95}, {-30, -80, 180}, {10, -76, 170},
                           {50, -82, 185}, {95, -78, 180}};
    int i = 0;
    for (const Spot& h : houses) {
        // Widths cycle through 6, 7.5 and 9, heights through 4.5 and 6. With four wall and three
        // roof colours the combination repeats after 12 houses, so only the last two of the 14
        // share size and colours with earlier ones.
        const Vector3 size{6.0f + (i % 3) * 1.5f, 4.5f + (i % 2) * 1.5f, 6.0f};
        House(w, root, "House" + std::to_string(i), {h.x, 0, h.z}, h.yaw, size, walls[i % 4],
              roofs[i % 3]);
        ++i;
    }
    Church(w, root, {38, 0, 40});
    Trees(w, root, kAutumn, 23u, 56, /*pines=*/false);
    Scatter s(29u);
    const Color rock[] = {Color::FromBytes(140, 138, 132), Color::FromBytes(118, 114, 110)};
    for (int k = 0; k < 36; ++k) {
        const float size = s.Range(0.7f, 2.2f);
        Rock(w, root, BackdropSpot(s, k, 14.0f, size * 1.5f), size, rock[k % 2]);
    }
    // Pumpkins by the wall.
    for (int k = 0; k < 14; ++k) {
        Prop(w, "Pumpkin", root, MeshBuilder::Sphere(0.45f, 8), Color::FromBytes(240, 130, 30),
             {{-70.0f + 15.0f * k + s.Range(0, 6), 0.35f, kBehindFieldZ + 1.5f},
              {},
              {1.2f, 0.8f, 1.2f}});
    }
    Hills(w, root, kAutumn);
}

}  // namespace

// Both names must be non-null, since they are turned into strings here. The lambdas capture the
// strings by value and so do not depend on the caller's buffers when a builder runs later.
void RegisterEnvironmentPieces(pw::World& world, const char* farmName, const char* villageName) {
    const std::string farm = farmName;
    const std::string village = villageName;
    world.RegisterTemplate(farm,
                           [farm](pw::World& w) { return BakeByColour(w, farm, FarmMeadow); });
    world.RegisterTemplate(
        village, [village](pw::World& w) { return BakeByColour(w, village, AutumnVillage); });
}

}  // namespace scenes
