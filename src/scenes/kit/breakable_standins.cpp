/*
 * Builds four props out of simple meshes, each with one collider on its root, and registers the
 * builders by template name. A builder creates the root, hangs the visible parts below it, adds
 * the collider and returns the root. Meshes and collider are computed from the same size
 * constants, so a changed size moves both. The builders keep no state between calls.
 */
#include "scenes/kit/breakable_standins.hpp"

#include "platform/physics/box_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/render/mesh_builder.hpp"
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

constexpr int kRound = 12;

// Heights are shares of kBottleHeight: body, shoulder and neck take 0.58 + 0.16 + 0.2 = 0.94 of
// it, about 0.893 m, and the cap fills the last 0.06. Change one share and the others must make up
// the difference.
pw::Ref<pw::SceneObject> Bottle(pw::World& w) {
    auto root = w.CreateObject(kBottleTemplate);
    const float r = kBottleRadius;
    const float body = kBottleHeight * 0.58f;
    const float shoulder = kBottleHeight * 0.16f;
    const float neck = kBottleHeight * 0.2f;
    Prop(w, "Body", root, MeshBuilder::Cylinder(r, body, kRound), kGlass, {{0, body / 2, 0}});
    // Four per cent wider than the body, so that the two surfaces do not coincide and flicker.
    Prop(w, "Label", root, MeshBuilder::Cylinder(r * 1.04f, body * 0.4f, kRound), kLabel,
         {{0, body * 0.5f, 0}});
    // Taller than the shoulder's share of the height, so its tip ends inside the neck.
    Prop(w, "Shoulder", root, MeshBuilder::Cone(r, shoulder * 1.6f, kRound), kGlass,
         {{0, body + shoulder * 0.3f, 0}});
    Prop(w, "Neck", root, MeshBuilder::Cylinder(r * 0.34f, neck, 8), kGlass,
         {{0, body + shoulder + neck / 2, 0}});
    Prop(w, "Cap", root, MeshBuilder::Cylinder(r * 0.4f, kBottleHeight * 0.06f, 8), kCap,
         {{0, kBottleHeight - kBottleHeight * 0.03f, 0}});
    // A glint on the side facing the sling.
    Prop(w, "Shine", root, MeshBuilder::Box({0.02f, body * 0.5f, r * 0.35f}), kGlassLight,
         {{r * 0.96f, body * 0.62f, r * 0.35f}});
    auto collider = root->AddComponent<pw::CylinderCollider>();
    collider->SetRadius(r);
    collider->SetHeight(kBottleHeight);
    collider->SetCenter({0, kBottleHeight / 2, 0});
    return root;
}

pw::Ref<pw::SceneObject> Watermelon(pw::World& w) {
    auto root = w.CreateObject(kWatermelonTemplate);
    const float r = kWatermelonRadius;
    // 0.96 / 0.8 = 1.2: the sphere becomes 0.96 m long while staying 0.8 m across.
    const float stretch = kWatermelonLength / (2 * r);
    // Lying on its side, long along x, resting a little into its base.
    // Stretched along x only: the stripes, turned about x, stretch with it.
    auto fruit = Prop(w, "Fruit", root, MeshBuilder::Sphere(r, 14), kRind,
                      {{0, r, 0}, {}, {stretch, 1.0f, 1.0f}});
    // Dark bands from end to end: thin slices of a slightly larger shell.
    for (int i = 0; i < 6; ++i) {
        // Each slice is squeezed to 0.45 along z, then turned about x. Six turns in steps of 30
        // degrees, 0 to 150, go all the way round, as 180 would land on the first slice again. The
        // 5 % larger radius lets the edges stand out of the rind.
        Prop(w, "Stripe" + std::to_string(i), fruit, MeshBuilder::Sphere(r * 1.05f, 14),
             kRindStripe, {{}, {static_cast<float>(i) * 30.0f, 0, 0}, {1.0f, 1.0f, 0.45f}});
    }
    Prop(w, "Stem", root, MeshBuilder::Cylinder(0.03f, 0.08f, 6), kStem,
         {{kWatermelonLength / 2, r, 0}, {0, 0, 90}});
    auto collider = root->AddComponent<pw::SphereCollider>();
    collider->SetRadius(r);
    collider->SetCenter({0, r, 0});
    return root;
}

pw::Ref<pw::SceneObject> TvSet(pw::World& w) {
    auto root = w.CreateObject(kTvSetTemplate);
    const float legs = 0.12f;
    const float height = 0.85f;
    const Vector3 box{kTvDepth, height, kTvWidth};
    const float mid = legs + height / 2;
    Prop(w, "Case", root, MeshBuilder::Box(box), kTvCase, {{0, mid, 0}});
    // The layers on the front end at growing x, so each shows in front of the one before: the case
    // at 0.425, this panel at 0.455, the screen at 0.47 and the shine at 0.475.
    Prop(w, "Front", root, MeshBuilder::Box({0.04f, height * 0.92f, kTvWidth * 0.94f}), kTvFront,
         {{kTvDepth / 2 + 0.01f, mid, 0}});
    Prop(w, "Screen", root, MeshBuilder::Box({0.03f, height * 0.68f, kTvWidth * 0.64f}), kScreen,
         {{kTvDepth / 2 + 0.03f, mid + 0.02f, -kTvWidth * 0.1f}}, /*lit=*/false);
    Prop(w, "Shine", root, MeshBuilder::Box({0.01f, height * 0.2f, kTvWidth * 0.12f}), kScreenShine,
         {{kTvDepth / 2 + 0.045f, mid + 0.16f, -kTvWidth * 0.26f}, {25, 0, 0}}, false);
    for (int i = 0; i < 2; ++i) {
        Prop(w, "Knob" + std::to_string(i), root, MeshBuilder::Cylinder(0.05f, 0.05f, 8), kKnob,
             {{kTvDepth / 2 + 0.05f, mid + 0.15f - 0.25f * i, kTvWidth * 0.36f}, {0, 0, 90}});
    }
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 1 : -1) * kTvDepth * 0.38f;
        const float z = (i / 2 ? 1 : -1) * kTvWidth * 0.4f;
        Prop(w, "Leg" + std::to_string(i), root, MeshBuilder::Cylinder(0.035f, legs, 6), kTvFront,
             {{x, legs / 2, z}});
    }
    // Rabbit ears.
    for (int i = 0; i < 2; ++i) {
        // Each ear is 0.6 m long and tilted 25 degrees about its middle, so its lower end comes to
        // about z = 0 and y = 0.96, just inside the case top at 0.97, and the tips spread apart.
        Prop(w, "Antenna" + std::to_string(i), root, MeshBuilder::Cylinder(0.015f, 0.6f, 5), kMetal,
             {{0, legs + height + 0.26f, (i ? 1 : -1) * 0.12f}, {(i ? 25.0f : -25.0f), 0, 0}});
    }
    // Covers the case alone, from y = 0.12 to 0.97; the legs and ears lie outside it.
    auto collider = root->AddComponent<pw::BoxCollider>();
    collider->SetSize(box);
    collider->SetCenter({0, mid, 0});
    return root;
}

pw::Ref<pw::SceneObject> Plate(pw::World& w) {
    auto root = w.CreateObject(kPlateTemplate);
    const float r = kPlateRadius;
    const float centre = 0.1f + r;
    // A small wooden easel: a foot and a back rest.
    Prop(w, "Foot", root, MeshBuilder::Box({0.34f, 0.06f, r * 1.6f}), kStandWood, {{0, 0.03f, 0}});
    Prop(w, "Lip", root, MeshBuilder::Box({0.05f, 0.1f, r * 1.2f}), kStandWood, {{0.1f, 0.1f, 0}});
    Prop(w, "Rest", root, MeshBuilder::Box({0.04f, r * 1.5f, 0.08f}), kStandWood,
         {{-0.1f, r * 0.75f + 0.04f, 0}, {0, 0, -12}});
    // The plate leans back a little, face towards +x.
    auto plate = Node(w, "Dish", root, {{0, centre, 0}, {0, 0, -12}});
    // Three discs share a centre. Each narrower one is thicker, 0.04, 0.045 and 0.05 m, so it
    // stands 2.5 mm proud on both faces and the wider one shows as a ring round it.
    Prop(w, "Rim", plate, MeshBuilder::Cylinder(r, 0.04f, 20), kPorcelain, {{}, {0, 0, 90}});
    Prop(w, "Band", plate, MeshBuilder::Cylinder(r * 0.82f, 0.045f, 20), kPlateRim,
         {{}, {0, 0, 90}});
    Prop(w, "Well", plate, MeshBuilder::Cylinder(r * 0.72f, 0.05f, 20), kPorcelain,
         {{}, {0, 0, 90}});
    auto collider = root->AddComponent<pw::CylinderCollider>();
    collider->SetDirection(pw::Axis::X);
    collider->SetRadius(r);
    collider->SetHeight(0.12f);
    collider->SetCenter({0, centre, 0});
    return root;
}

}  // namespace

// RegisterBreakables uses the same four names for its own builders.
void RegisterBreakableStandIns(pw::World& world) {
    world.RegisterTemplate(kBottleTemplate, Bottle);
    world.RegisterTemplate(kWatermelonTemplate, Watermelon);
    world.RegisterTemplate(kTvSetTemplate, TvSet);
    world.RegisterTemplate(kPlateTemplate, Plate);
}

}  // namespace scenes
