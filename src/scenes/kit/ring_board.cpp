/*
 * Builds round targets in which one loop makes both the look and the scoring: each score gets a
 * visible band and a trigger disc. The discs overlap, so the loop's order, from 10 down to 1,
 * matters. Backing and side-view marker then go under the same board object, so they move with it.
 */
#include "scenes/kit/ring_board.hpp"

#include "platform/physics/cylinder_collider.hpp"
#include "platform/render/mesh_builder.hpp"
#include "scenes/kit/band_palette.hpp"
#include "scenes/kit/side_view_marker.hpp"
#include "slingshot/arrow.hpp"

namespace scenes {
namespace {

constexpr int kRingSegments = 48;
constexpr float kRingThickness = 0.1f;
const pw::Color kBackingColor = pw::Color::FromBytes(120, 84, 50);
const pw::Color kPoleColor = pw::Color::FromBytes(150, 150, 158);

// Archery colours from the centre out, two rings each; with the
// colour-blind palette, its bands.
pw::Color RingColor(pw::World& world, int score) {
    // The palettes are compared by address, not by content. The index pairs scores from the centre
    // out: 10 and 9 give 0, 8 and 7 give 1, down to 2 and 1, which give 4, so five bands are read.
    if (&BandPaletteOf(world) != &UsualBandPalette())
        return BandPaletteOf(world).bands[static_cast<std::size_t>((10 - score) / 2)];
    switch ((score + 1) / 2) {
        case 5:
            return pw::Color::FromBytes(250, 210, 40);  // 10, 9
        case 4:
            return pw::Color::FromBytes(225, 50, 45);  // 8, 7
        case 3:
            return pw::Color::FromBytes(60, 140, 230);  // 6, 5
        case 2:
            return pw::Color::FromBytes(35, 35, 40);  // 4, 3
        default:
            return pw::Color::FromBytes(245, 245, 240);  // 2, 1
    }
}

// The side view's marker: the five colour bands as flat rings facing -z,
// on a disc of the backing's colour a little larger and behind them.
void BuildSideMarker(pw::World& world, const pw::Ref<pw::SceneObject>& board, float radius) {
    auto marker = Node(world, "SideMarker", board);
    auto face = Node(world, "Face", marker);
    constexpr int kBands = 5;
    const float band = radius / kBands;
    for (int i = 0; i < kBands; ++i) {
        const float inner = band * static_cast<float>(i);
        const float outer = inner + band;
        // The colour is asked for by the higher score of each pair: i = 0 gives 10 and i = 4 gives
        // 2.
        Prop(world, "Band" + std::to_string(i + 1), face,
             i == 0 ? pw::MeshBuilder::Disc(outer, kRingSegments)
                    : pw::MeshBuilder::Ring(inner, outer, kRingSegments),
             RingColor(world, 10 - 2 * i), {}, /*lit=*/false);
    }
    Prop(world, "Rim", face, pw::MeshBuilder::Disc(radius + 0.15f, kRingSegments), kBackingColor,
         {{0, 0, 0.02f}}, /*lit=*/false);
    // The component sits on the marker rather than on the face it switches, so hiding the face
    // leaves the component's own object active to show it again.
    auto follow = marker->AddComponent<SideViewMarker>();
    follow->face = face;
}

}  // namespace

RingBoard BuildRingBoard(pw::World& world, std::string name, pw::Ref<pw::SceneObject> parent,
                         pw::Vector3 position, float ringWidth) {
    RingBoard result;
    result.board = Node(world, std::move(name), parent, {position, {0, -90, 0}});
    for (int score = 10; score >= 1; --score) {
        // With a ring width of 0.3, score 10 spans 0 to 0.3 and so gets a disc, while score 1
        // spans 2.7 to 3.0.
        const float outer = ringWidth * static_cast<float>(11 - score);
        const float inner = outer - ringWidth;
        auto ring = Prop(world, std::to_string(score), result.board,
                         inner > 0 ? pw::MeshBuilder::Ring(inner, outer, kRingSegments)
                                   : pw::MeshBuilder::Disc(outer, kRingSegments),
                         RingColor(world, score), {{0, 0, -0.06f}}, /*lit=*/false);
        ring->SetLayer(Arrow::kScoringLayer);
        ring->SetTag(Arrow::kTagTarget);
        auto disc = ring->AddComponent<pw::CylinderCollider>();
        disc->SetDirection(pw::Axis::Z);
        // The collider is a full disc out to the ring's outer edge, not a band, so a hit at the
        // centre lies inside all ten.
        disc->SetRadius(outer);
        disc->SetHeight(kRingThickness);
        disc->SetTrigger(true);
    }
    result.radius = ringWidth * 10.0f;
    // The quarter turn lays the cylinder's axis along z. Being 0.5 thick and centred at 0.22, it
    // spans -0.03 to 0.47, which keeps its front just behind the rings at -0.06.
    Prop(world, "Backing", result.board,
         pw::MeshBuilder::Cylinder(result.radius + 0.15f, 0.5f, kRingSegments), kBackingColor,
         {{0, 0, 0.22f}, {90, 0, 0}});
    BuildSideMarker(world, result.board, result.radius);
    return result;
}

pw::Ref<pw::SceneObject> BuildPole(pw::World& world, std::string name,
                                   pw::Ref<pw::SceneObject> parent, pw::Vector3 base, float height,
                                   float radius) {
    // The cylinder is centred on its origin, so it is raised by half its height to stand on the
    // base.
    auto pole = Prop(world, std::move(name), parent, pw::MeshBuilder::Cylinder(radius, height, 12),
                     kPoleColor, {{base.x, base.y + height / 2, base.z}});
    pole->SetTag(Arrow::kTagPole);
    auto collider = pole->AddComponent<pw::CylinderCollider>();
    collider->SetRadius(radius);
    collider->SetHeight(height);
    return pole;
}

}  // namespace scenes
