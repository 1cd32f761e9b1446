/*
 * Builds four props so that they can break. Each builder hangs the intact look under a model node,
 * puts a solid collider on the root, lists the pieces as ChunkSpec values and hands all of it to
 * MakeBreakable, which adds the destruction component, the sound, the inactive pieces and the
 * effect. That call comes last, once root and model are complete. Piece positions are in the
 * root's axes, while sizes run along each piece's own axes, which are turned so that -z points
 * outwards from the given centre and a little up.
 */
#include "scenes/kit/breakables.hpp"

#include <cmath>
#include <vector>

#include "platform/physics/box_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/render/mesh_builder.hpp"
#include "scenes/kit/breakable_parts.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {
namespace {

using pw::MeshBuilder;
using pw::Vector3;

const pw::Color kGlass = pw::Color::FromBytes(46, 150, 72);
const pw::Color kGlassLight = pw::Color::FromBytes(120, 205, 130);
const pw::Color kLabel = pw::Color::FromBytes(245, 230, 190);
const pw::Color kCap = pw::Color::FromBytes(215, 175, 60);
const pw::Color kRind = pw::Color::FromBytes(120, 190, 80);
const pw::Color kRindStripe = pw::Color::FromBytes(34, 96, 40);
const pw::Color kStem = pw::Color::FromBytes(110, 80, 40);
const pw::Color kTvCase = pw::Color::FromBytes(150, 98, 56);
const pw::Color kTvFront = pw::Color::FromBytes(60, 58, 62);
const pw::Color kScreen = pw::Color::FromBytes(120, 190, 220);
const pw::Color kScreenShine = pw::Color::FromBytes(200, 235, 250);
const pw::Color kKnob = pw::Color::FromBytes(230, 200, 90);
const pw::Color kMetal = pw::Color::FromBytes(170, 170, 178);
const pw::Color kPorcelain = pw::Color::FromBytes(248, 248, 244);
const pw::Color kPlateRim = pw::Color::FromBytes(70, 120, 200);
const pw::Color kStandWood = pw::Color::FromBytes(130, 88, 52);
const pw::Color kFlesh = pw::Color::FromBytes(228, 62, 70);
const pw::Color kJuice = pw::Color::FromBytes(240, 80, 90);
const pw::Color kSpark = pw::Color::FromBytes(255, 220, 120);

constexpr int kRound = 12;

pw::Ref<pw::SceneObject> Bottle(pw::World& w) {
    auto root = w.CreateObject(kBottleTemplate);
    // MakeBreakable lists this node as what the break hides, so a part that should vanish belongs
    // under it, not directly under the root.
    auto model = Node(w, kModelName, root);
    const float r = kBottleRadius;
    const float body = kBottleHeight * 0.58f;
    const float shoulder = kBottleHeight * 0.16f;
    const float neck = kBottleHeight * 0.2f;
    Prop(w, "Body", model, MeshBuilder::Cylinder(r, body, kRound), kGlass, {{0, body / 2, 0}});
    Prop(w, "Label", model, MeshBuilder::Cylinder(r * 1.04f, body * 0.4f, kRound), kLabel,
         {{0, body * 0.5f, 0}});
    Prop(w, "Shoulder", model, MeshBuilder::Cone(r, shoulder * 1.6f, kRound), kGlass,
         {{0, body + shoulder * 0.3f, 0}});
    Prop(w, "Neck", model, MeshBuilder::Cylinder(r * 0.34f, neck, 8), kGlass,
         {{0, body + shoulder + neck / 2, 0}});
    Prop(w, "Cap", model, MeshBuilder::Cylinder(r * 0.4f, kBottleHeight * 0.06f, 8), kCap,
         {{0, kBottleHeight - kBottleHeight * 0.03f, 0}});
    // A glint on the side facing the sling.
    Prop(w, "Shine", model, MeshBuilder::Box({0.02f, body * 0.5f, r * 0.35f}), kGlassLight,
         {{r * 0.96f, body * 0.62f, r * 0.35f}});
    auto collider = root->AddComponent<pw::CylinderCollider>();
    collider->SetRadius(r);
    collider->SetHeight(kBottleHeight);
    collider->SetCenter({0, kBottleHeight / 2, 0});
    // Glass shards round the body in two rings, and the neck with its cap.
    std::vector<ChunkSpec> shards;
    // The second ring is turned by 60 degrees to sit over the gaps of the first: 0, 120 and 240
    // degrees at a height of about 0.15 m, then 60, 180 and 300 at about 0.40 m.
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < 3; ++i) {
            const float a = (120.0f * static_cast<float>(i) + 60.0f * ring) * pw::mathf::kDegToRad;
            shards.push_back(
                {{r * 0.55f * std::cos(a), body * (0.28f + 0.45f * ring), r * 0.55f * std::sin(a)},
                 {0.04f, body * 0.36f, r * 0.8f},
                 ring == 0 ? kGlass : kGlassLight});
        }
    }
    // This piece lies on the axis and has no outward direction, so PushAwayFrom sends it towards
    // +x, its fallback.
    shards.push_back(
        {{0, body + shoulder + neck * 0.5f, 0}, {r * 0.6f, neck * 1.3f, r * 0.6f}, kGlass});
    MakeBreakable(w, root, model, "GlassBreak", {0, kBottleHeight / 2, 0}, shards,
                  {{0, kBottleHeight / 2, 0}, kGlassLight, 26, 3.0f});
    return root;
}

pw::Ref<pw::SceneObject> Watermelon(pw::World& w) {
    auto root = w.CreateObject(kWatermelonTemplate);
    auto model = Node(w, kModelName, root);
    const float r = kWatermelonRadius;
    const float stretch = kWatermelonLength / (2 * r);
    // Lying on its side, long along x, resting a little into its base.
    // Stretched along x only: the stripes, turned about x, stretch with it.
    auto fruit = Prop(w, "Fruit", model, MeshBuilder::Sphere(r, 14), kRind,
                      {{0, r, 0}, {}, {stretch, 1.0f, 1.0f}});
    // Dark bands from end to end: thin slices of a slightly larger shell.
    for (int i = 0; i < 6; ++i) {
        Prop(w, "Stripe" + std::to_string(i), fruit, MeshBuilder::Sphere(r * 1.05f, 14),
             kRindStripe, {{}, {static_cast<float>(i) * 30.0f, 0, 0}, {1.0f, 1.0f, 0.45f}});
    }
    Prop(w, "Stem", model, MeshBuilder::Cylinder(0.03f, 0.08f, 6), kStem,
         {{kWatermelonLength / 2, r, 0}, {0, 0, 90}});
    auto collider = root->AddComponent<pw::SphereCollider>();
    collider->SetRadius(r);
    collider->SetCenter({0, r, 0});
    // Rind in four quarters round the outside, red flesh in the middle.
    const float half = kWatermelonLength / 2;
    std::vector<ChunkSpec> pieces;
    // i % 2 picks the end and i / 2 the side. The quarters land at x = ±0.24 and z = ±0.248, so
    // they fly off nearly along the diagonals.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 1.0f : -1.0f) * half * 0.5f;
        const float z = (i / 2 ? 1.0f : -1.0f) * r * 0.62f;
        pieces.push_back({{x, r * 1.05f, z}, {half * 0.85f, r * 1.3f, 0.07f}, kRind});
    }
    // Three lumps along the length, at x = -0.288, 0 and 0.288. The outer two are pushed towards
    // their own ends; the middle one sits on the centre and takes the +x fallback.
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * half * 0.6f;
        pieces.push_back({{x, r, 0}, {half * 0.45f, r * 0.9f, r * 0.7f}, kFlesh});
    }
    MakeBreakable(w, root, model, "MelonSplat", {0, r, 0}, pieces, {{0, r, 0}, kJuice, 30, 3.5f});
    return root;
}

pw::Ref<pw::SceneObject> TvSet(pw::World& w) {
    auto root = w.CreateObject(kTvSetTemplate);
    auto model = Node(w, kModelName, root);
    const float legs = 0.12f;
    const float height = 0.85f;
    const Vector3 box{kTvDepth, height, kTvWidth};
    const float mid = legs + height / 2;
    Prop(w, "Case", model, MeshBuilder::Box(box), kTvCase, {{0, mid, 0}});
    Prop(w, "Front", model, MeshBuilder::Box({0.04f, height * 0.92f, kTvWidth * 0.94f}), kTvFront,
         {{kTvDepth / 2 + 0.01f, mid, 0}});
    // Shifted towards -z, the screen ends at z = 0.264 and leaves free the strip where the knobs
    // sit, centred on z = 0.432.
    Prop(w, "Screen", model, MeshBuilder::Box({0.03f, height * 0.68f, kTvWidth * 0.64f}), kScreen,
         {{kTvDepth / 2 + 0.03f, mid + 0.02f, -kTvWidth * 0.1f}}, /*lit=*/false);
    Prop(w, "Shine", model, MeshBuilder::Box({0.01f, height * 0.2f, kTvWidth * 0.12f}),
         kScreenShine, {{kTvDepth / 2 + 0.045f, mid + 0.16f, -kTvWidth * 0.26f}, {25, 0, 0}},
         false);
    for (int i = 0; i < 2; ++i) {
        Prop(w, "Knob" + std::to_string(i), model, MeshBuilder::Cylinder(0.05f, 0.05f, 8), kKnob,
             {{kTvDepth / 2 + 0.05f, mid + 0.15f - 0.25f * i, kTvWidth * 0.36f}, {0, 0, 90}});
    }
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 1 : -1) * kTvDepth * 0.38f;
        const float z = (i / 2 ? 1 : -1) * kTvWidth * 0.4f;
        Prop(w, "Leg" + std::to_string(i), model, MeshBuilder::Cylinder(0.035f, legs, 6), kTvFront,
             {{x, legs / 2, z}});
    }
    // Rabbit ears.
    for (int i = 0; i < 2; ++i) {
        Prop(w, "Antenna" + std::to_string(i), model, MeshBuilder::Cylinder(0.015f, 0.6f, 5),
             kMetal,
             {{0, legs + height + 0.26f, (i ? 1 : -1) * 0.12f}, {(i ? 25.0f : -25.0f), 0, 0}});
    }
    auto collider = root->AddComponent<pw::BoxCollider>();
    collider->SetSize(box);
    collider->SetCenter({0, mid, 0});
    // The casing falls apart into its top, two sides and back; the screen
    // into three pieces of glass.
    const float wall = 0.06f;
    // Each panel is set in by the wall thickness from its face of the case, for example the top at
    // 0.12 + 0.85 - 0.06 = 0.91 m. Lying straight above the centre, the top has no outward
    // direction and takes the +x fallback; the sides go along z and the back along -x.
    std::vector<ChunkSpec> pieces = {
        {{0, legs + height - wall, 0}, {kTvDepth * 0.9f, wall, kTvWidth * 0.9f}, kTvCase},
        {{0, mid - 0.05f, -kTvWidth / 2 + wall}, {kTvDepth * 0.9f, height * 0.75f, wall}, kTvCase},
        {{0, mid - 0.05f, kTvWidth / 2 - wall}, {kTvDepth * 0.9f, height * 0.75f, wall}, kTvCase},
        {{-kTvDepth / 2 + wall, mid - 0.05f, 0}, {wall, height * 0.75f, kTvWidth * 0.7f}, kTvFront},
    };
    // The panes' centres stand at z = -0.264, 0 and 0.264, the middle one 0.2 m higher than its
    // neighbours, all 0.1 m behind the front face of the case.
    for (int i = 0; i < 3; ++i) {
        const float z = (static_cast<float>(i) - 1.0f) * kTvWidth * 0.22f;
        pieces.push_back({{kTvDepth / 2 - 0.1f, mid + (i == 1 ? 0.12f : -0.08f), z},
                          {0.04f, height * 0.3f, kTvWidth * 0.18f},
                          kScreen});
    }
    // The four values leave smoke at its default, false; setting it makes BuildEffect add the
    // smoke beside the sparks. Both start at the front face of the case, x = 0.425.
    BurstSpec burst{{kTvDepth / 2, mid, 0}, kSpark, 22, 4.0f};
    burst.smoke = true;
    MakeBreakable(w, root, model, "TvCrash", {0, mid, 0}, pieces, burst);
    return root;
}

pw::Ref<pw::SceneObject> Plate(pw::World& w) {
    auto root = w.CreateObject(kPlateTemplate);
    auto model = Node(w, kModelName, root);
    const float r = kPlateRadius;
    const float centre = 0.1f + r;
    // A small wooden easel: a foot and a back rest.
    Prop(w, "Foot", root, MeshBuilder::Box({0.34f, 0.06f, r * 1.6f}), kStandWood, {{0, 0.03f, 0}});
    // Parented to the root rather than to model, which is why hiding the model leaves the easel
    // standing.
    Prop(w, "Lip", root, MeshBuilder::Box({0.05f, 0.1f, r * 1.2f}), kStandWood, {{0.1f, 0.1f, 0}});
    Prop(w, "Rest", root, MeshBuilder::Box({0.04f, r * 1.5f, 0.08f}), kStandWood,
         {{-0.1f, r * 0.75f + 0.04f, 0}, {0, 0, -12}});
    // The plate leans back a little, face towards +x.
    auto plate = Node(w, "Dish", model, {{0, centre, 0}, {0, 0, -12}});
    Prop(w, "Rim", plate, MeshBuilder::Cylinder(r, 0.04f, 20), kPorcelain, {{}, {0, 0, 90}});
    Prop(w, "Band", plate, MeshBuilder::Cylinder(r * 0.82f, 0.045f, 20), kPlateRim,
         {{}, {0, 0, 90}});
    Prop(w, "Well", plate, MeshBuilder::Cylinder(r * 0.72f, 0.05f, 20), kPorcelain,
         {{}, {0, 0, 90}});
    // The collider's axis lies along x, so it stays upright although the dish is tilted by 12
    // degrees. It is thicker than the dish, 0.12 m against 0.05, and its lowest point is at y =
    // 0.1.
    auto collider = root->AddComponent<pw::CylinderCollider>();
    collider->SetDirection(pw::Axis::X);
    collider->SetRadius(r);
    collider->SetHeight(0.12f);
    collider->SetCenter({0, centre, 0});
    // Five pieces of the dish, round its centre; the easel stays.
    std::vector<ChunkSpec> pieces;
    // Steps of 72 degrees place the pieces on a circle of 0.55 r, about 0.21 m, in the plane of y
    // and z: i = 0 lies level with the centre at z = 0.209, i = 1 at y = 0.679 and z = 0.065.
    // PushAwayFrom drops the height difference, so the horizontal part of their push is mostly
    // along z.
    for (int i = 0; i < 5; ++i) {
        const float a = 72.0f * static_cast<float>(i) * pw::mathf::kDegToRad;
        pieces.push_back({{0.02f, centre + r * 0.55f * std::sin(a), r * 0.55f * std::cos(a)},
                          {0.04f, r * 0.55f, r * 0.55f},
                          i % 2 ? kPlateRim : kPorcelain});
    }
    MakeBreakable(w, root, model, "PlateBreak", {0, centre, 0}, pieces,
                  {{0.05f, centre, 0}, kPorcelain, 20, 2.5f});
    return root;
}

}  // namespace

// RegisterBreakableStandIns uses the same four names, and both headers define the same constants,
// so a source file can include just one of them.
void RegisterBreakables(pw::World& world) {
    world.RegisterTemplate(kBottleTemplate, Bottle);
    world.RegisterTemplate(kWatermelonTemplate, Watermelon);
    world.RegisterTemplate(kTvSetTemplate, TvSet);
    world.RegisterTemplate(kPlateTemplate, Plate);
}

}  // namespace scenes
