/*
 * Registers the scenery templates that placements refer to by name, so `RegisterSceneryProps` has
 * to run before such a table is placed. Each builder makes a root at ground level and adds
 * coloured props, with colliders on the parts that should be solid. Most also add a node named
 * `kMountName` where a load stands; on the cart and the turntables it belongs to the moving part,
 * so that the load moves along. The cart further depends on a collision layer that is set up
 * together with the registration.
 */
#include "scenes/kit/scenery_props.hpp"

#include <string>

#include "platform/physics/box_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_builder.hpp"
#include "scenery/cart_script.hpp"
#include "scenery/rotate.hpp"
#include "scenery/rotator.hpp"
#include "scenes/kit/placement.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/ring_board.hpp"

namespace scenes {
namespace {

using pw::MeshBuilder;
using pw::Vector3;

const pw::Color kWood = pw::Color::FromBytes(176, 122, 70);
const pw::Color kDarkWood = pw::Color::FromBytes(112, 74, 42);
const pw::Color kPaint = pw::Color::FromBytes(70, 130, 190);
const pw::Color kRed = pw::Color::FromBytes(200, 64, 52);
const pw::Color kIron = pw::Color::FromBytes(92, 92, 100);
const pw::Color kSteel = pw::Color::FromBytes(165, 168, 176);
const pw::Color kStone = pw::Color::FromBytes(170, 166, 156);
const pw::Color kHay = pw::Color::FromBytes(226, 196, 96);
const pw::Color kHayDark = pw::Color::FromBytes(190, 158, 70);
const pw::Color kYellow = pw::Color::FromBytes(245, 200, 60);

// A support surface with a solid top, its mount on the top face.
pw::Ref<pw::SceneObject> Slab(pw::World& w, const std::string& name,
                              const pw::Ref<pw::SceneObject>& parent, Vector3 size, float top,
                              pw::Color color) {
    // `top` is the height of the upper face, so the centre lies half a thickness lower: a board
    // 0.1 thick with its top at 1 is centred at 0.95.
    auto slab = Prop(w, name, parent, MeshBuilder::Box(size), color, {{0, top - size.y / 2, 0}});
    slab->AddComponent<pw::BoxCollider>()->SetSize(size);
    return slab;
}

pw::Ref<pw::SceneObject> Table(pw::World& w) {
    constexpr float kHeight = 1.0f;
    constexpr float kDepth = 1.0f;
    auto root = w.CreateObject(kTableTemplate);
    // Only the board has a collider. The legs and the apron are there for the eye, and things pass
    // through them.
    Slab(w, "Board", root, {kTableLength, 0.1f, kDepth}, kHeight, kWood);
    for (int i = 0; i < 4; ++i) {
        // The lowest bit of `i` picks the end and the next one the side: 0 is (-x, -z), 1 is (+x,
        // -z), 2 is (-x, +z) and 3 is (+x, +z).
        const float x = (i % 2 ? 1 : -1) * (kTableLength / 2 - 0.12f);
        const float z = (i / 2 ? 1 : -1) * (kDepth / 2 - 0.12f);
        // The legs are 0.9 high, so they stop at the underside of the board.
        Prop(w, "Leg" + std::to_string(i), root, MeshBuilder::Box({0.1f, kHeight - 0.1f, 0.1f}),
             kDarkWood, {{x, (kHeight - 0.1f) / 2, z}});
    }
    Prop(w, "Apron", root, MeshBuilder::Box({kTableLength - 0.1f, 0.12f, kDepth - 0.1f}), kDarkWood,
         {{0, kHeight - 0.16f, 0}});
    // At the height of the board's top face, so that a load with y = 0 rests on it.
    Node(w, kMountName, root, {{0, kHeight, 0}});
    return root;
}

pw::Ref<pw::SceneObject> Shelf(pw::World& w) {
    constexpr float kDepth = 0.8f;
    constexpr float kUpper = 2.0f;
    auto root = w.CreateObject(kShelfTemplate);
    // `kShelfLowerBoard` is measured from the upper board, where the mount is. A load with that
    // same value as its y therefore stands on the lower board.
    const float lower = kUpper + kShelfLowerBoard;
    Slab(w, "UpperBoard", root, {kShelfLength, 0.08f, kDepth}, kUpper, kPaint);
    Slab(w, "LowerBoard", root, {kShelfLength, 0.08f, kDepth}, lower, kPaint);
    Slab(w, "BottomBoard", root, {kShelfLength, 0.08f, kDepth}, 0.15f, kPaint);
    for (int side = 0; side < 2; ++side) {
        // The side panels are 0.08 thick, so moving them out by half of that puts their inner
        // faces against the board ends.
        const float x = (side ? 1 : -1) * (kShelfLength / 2 + 0.04f);
        Prop(w, "Side" + std::to_string(side), root, MeshBuilder::Box({0.08f, kUpper, kDepth}),
             kDarkWood, {{x, kUpper / 2, 0}});
    }
    // A back panel low enough not to hide the upper row from the side.
    Prop(w, "Back", root, MeshBuilder::Box({kShelfLength, kUpper - 0.1f, 0.04f}),
         pw::Color::FromBytes(60, 104, 150), {{0, (kUpper - 0.1f) / 2, kDepth / 2 - 0.02f}});
    Node(w, kMountName, root, {{0, kUpper, 0}});
    return root;
}

// Foot, column and cap are stacked without gaps. For a height of 1.5 the foot ends at 0.1, the
// column runs from 0.1 to 1.4 and the cap from 1.4 to 1.5. The height has to be more than 0.2, or
// nothing is left for the column.
pw::Ref<pw::SceneObject> Stand(pw::World& w, const char* name, float height) {
    auto root = w.CreateObject(name);
    Prop(w, "Foot", root, MeshBuilder::Box({0.8f, 0.1f, 0.8f}), kStone, {{0, 0.05f, 0}});
    auto column = Prop(w, "Column", root, MeshBuilder::Box({0.45f, height - 0.2f, 0.45f}), kStone,
                       {{0, 0.1f + (height - 0.2f) / 2, 0}});
    column->AddComponent<pw::BoxCollider>()->SetSize({0.45f, height - 0.2f, 0.45f});
    Slab(w, "Cap", root, {0.7f, 0.1f, 0.7f}, height, pw::Color::FromBytes(200, 196, 186));
    Node(w, kMountName, root, {{0, height, 0}});
    return root;
}

pw::Ref<pw::SceneObject> Crate(pw::World& w) {
    constexpr float kSize = 1.0f;
    auto root = w.CreateObject(kCrateTemplate);
    Slab(w, "Box", root, {kSize, kSize, kSize}, kSize, kWood);
    // Dark battens on the two faces the cameras see.
    Prop(w, "BattenFront", root, MeshBuilder::Box({0.04f, 0.14f, kSize * 1.02f}), kDarkWood,
         {{kSize / 2, kSize / 2, 0}, {45, 0, 0}, {1, 1, 1.22f}});
    // Turned by 45 degrees and stretched by 1.22, a batten is about 1.24 long. The diagonal of the
    // face is 1.41, so the ends stay on the crate.
    Prop(w, "BattenSide", root, MeshBuilder::Box({kSize * 1.02f, 0.14f, 0.04f}), kDarkWood,
         {{0, kSize / 2, -kSize / 2}, {0, 0, 45}, {1.22f, 1, 1}});
    Node(w, kMountName, root, {{0, kSize, 0}});
    return root;
}

pw::Ref<pw::SceneObject> Barrel(pw::World& w) {
    constexpr float kRadius = 0.45f;
    constexpr float kHeight = 1.1f;
    auto root = w.CreateObject(kBarrelTemplate);
    // The mesh is centred on its origin, hence the lift by half the height. The collider sits on
    // the same object and needs no offset of its own.
    auto staves = Prop(w, "Staves", root, MeshBuilder::Cylinder(kRadius, kHeight, 12), kRed,
                       {{0, kHeight / 2, 0}});
    auto body = staves->AddComponent<pw::CylinderCollider>();
    body->SetRadius(kRadius);
    body->SetHeight(kHeight);
    for (int i = 0; i < 2; ++i) {
        // The hoops are 3% wider than the staves, as they would otherwise be hidden inside them.
        // They stand at 0.22 and 0.88.
        Prop(w, "Hoop" + std::to_string(i), root, MeshBuilder::Cylinder(kRadius * 1.03f, 0.07f, 12),
             kIron, {{0, kHeight * (i ? 0.8f : 0.2f), 0}});
    }
    Node(w, kMountName, root, {{0, kHeight, 0}});
    return root;
}

// This template has no mount, so a load given to it is placed relative to its root, at ground
// level.
pw::Ref<pw::SceneObject> HayBale(pw::World& w) {
    constexpr float kRadius = 0.6f;
    constexpr float kLength = 1.2f;
    auto root = w.CreateObject(kHayBaleTemplate);
    // The turn of 90 degrees lays the roll along z, and the collider on it turns too. Its centre
    // is at 0.618, just above the band's radius of 0.612, so that the band clears the ground.
    auto roll = Prop(w, "Roll", root, MeshBuilder::Cylinder(kRadius, kLength, 12), kHay,
                     {{0, kRadius * 1.03f, 0}, {90, 0, 0}});
    auto body = roll->AddComponent<pw::CylinderCollider>();
    body->SetRadius(kRadius);
    body->SetHeight(kLength);
    // A child of the roll, so it is already turned and centred.
    Prop(w, "Band", roll, MeshBuilder::Cylinder(kRadius * 1.02f, 0.08f, 12), kHayDark);
    return root;
}

// Rails along x with a zone and a waypoint near each end; the trolley starts
// in zone "t1" (the end towards the sling) and so sets off at once.
pw::Ref<pw::SceneObject> Cart(pw::World& w, const char* name, float rails) {
    constexpr float kGauge = 1.2f;
    constexpr float kWheelRadius = 0.3f;
    constexpr float kDeckTop = 0.62f;
    constexpr float kDeckWidth = 1.0f;
    // Rails 10 long give 4, so the waypoints and zones lie at x = 4 and x = -4. The length has to
    // be above 2 for the two ends to stay apart.
    const float end = rails / 2 - 1.0f;  // waypoints: a metre in from each end
    auto root = w.CreateObject(name);

    auto track = Node(w, "Rails", root);
    for (int side = 0; side < 2; ++side) {
        Prop(w, "Rail" + std::to_string(side), track, MeshBuilder::Box({rails, 0.08f, 0.07f}),
             kSteel, {{0, 0.1f, (side ? 1 : -1) * kGauge / 2}});
    }
    // One sleeper per metre with both ends included: a length of 10 gives 11 of them, from -5 to
    // 5. The cast drops any fraction of a metre.
    for (int i = 0; i <= static_cast<int>(rails); ++i) {
        Prop(w, "Sleeper" + std::to_string(i), track,
             MeshBuilder::Box({0.18f, 0.06f, kGauge + 0.3f}), kDarkWood,
             {{-rails / 2 + static_cast<float>(i), 0.03f, 0}});
    }
    for (int side = 0; side < 2; ++side) {
        Prop(w, "Buffer" + std::to_string(side), track,
             MeshBuilder::Box({0.2f, 0.2f, kGauge + 0.2f}), kRed,
             {{(side ? 1 : -1) * (rails / 2 - 0.1f), 0.1f, 0}});
    }

    // Waypoints and zones are children of the root and not of the trolley, so they stay in place
    // while it moves.
    auto t1 = Node(w, "T1", root, {{end, 0, 0}});
    auto t2 = Node(w, "T2", root, {{-end, 0, 0}});
    for (const char* zone : {CartScript::kZoneOne, CartScript::kZoneTwo}) {
        // Comparing the pointers is enough here, because `zone` was taken from these same
        // constants.
        const float x = zone == CartScript::kZoneOne ? end : -end;
        auto volume = Node(w, zone, root, {{x, 1.0f, 0}});
        volume->SetLayer(kCartZoneLayer);
        auto box = volume->AddComponent<pw::BoxCollider>();
        // Two metres high around y = 1, so the volume stands on the ground and the trolley's probe
        // passes through it.
        box->SetSize({0.6f, 2.0f, 2.0f});
        box->SetTrigger(true);
    }

    auto trolley = Node(w, "Trolley", root, {{end, 0, 0}});
    auto body = trolley->AddComponent<pw::Rigidbody>();
    // Kinematic, so that the trolley is moved by code and is not pushed or pulled down by the
    // physics.
    body->SetKinematic(true);
    auto deck = Prop(w, "Deck", trolley, MeshBuilder::Box({kCartDeckLength, 0.16f, kDeckWidth}),
                     kYellow, {{0, kDeckTop - 0.08f, 0}});
    deck->AddComponent<pw::BoxCollider>()->SetSize({kCartDeckLength, 0.16f, kDeckWidth});
    for (int side = 0; side < 2; ++side) {
        Prop(w, "Side" + std::to_string(side), trolley,
             MeshBuilder::Box({kCartDeckLength, 0.22f, 0.06f}), kRed,
             {{0, kDeckTop - 0.2f, (side ? 1 : -1) * (kDeckWidth / 2 - 0.03f)}});
    }
    // The zones are met by this separate trigger and not by the deck, since their layer collides
    // only with itself. It has to overlap zone "t1" at the start, so a change to the zone height
    // or to `end` must keep the two together.
    auto probe = Node(w, "ZoneProbe", trolley, {{0, 0.5f, 0}});
    probe->SetLayer(kCartZoneLayer);
    auto probeBox = probe->AddComponent<pw::BoxCollider>();
    probeBox->SetSize({kCartDeckLength, 0.8f, kDeckWidth});
    probeBox->SetTrigger(true);

    auto script = trolley->AddComponent<CartScript>();
    script->T1 = t1;
    script->T2 = t2;
    for (int i = 0; i < 4; ++i) {
        // Wheels sit over the rails at z = 0.6 and -0.6. Their centres are at 0.44, which puts the
        // rim at 0.14, the top of the rail.
        const float x = (i % 2 ? 1 : -1) * 0.55f;
        const float z = (i / 2 ? 1 : -1) * kGauge / 2;
        // Its own y axis is the axle (along z), about which Rotate spins it.
        auto wheel = Prop(w, "Wheel" + std::to_string(i), trolley,
                          MeshBuilder::Cylinder(kWheelRadius, 0.1f, 10), kIron,
                          {{x, kWheelRadius + 0.14f, z}, {90, 0, 0}});
        // The spoke is a little thicker than the wheel, 0.12 against 0.1, so it sticks out on both
        // faces and makes the spin of a round wheel visible.
        Prop(w, "Spoke", wheel, MeshBuilder::Box({kWheelRadius * 1.7f, 0.12f, 0.08f}), kSteel);
        wheel->AddComponent<Rotate>();
        script->Wheels.push_back(wheel);
    }
    // Part of the trolley, so that the load rides on the deck.
    Node(w, kMountName, trolley, {{0, kDeckTop, 0}});
    return root;
}

// A platter that turns on a base (raised on a column when asked), gently
// speeding up over its first seconds.
pw::Ref<pw::SceneObject> Turntable(pw::World& w, const char* name, float raise) {
    constexpr float kRadius = 1.25f;
    constexpr float kBase = 0.25f;
    // Degrees per frame: from rest to its cruising turn over 1.5 s.
    constexpr float kCruise = 0.6f;
    constexpr float kSpinUp = 1.5f;
    auto root = w.CreateObject(name);
    // With `raise` at 0 there is no foot or column and the base stands on the ground.
    if (raise > 0.0f) {
        Prop(w, "Foot", root, MeshBuilder::Cylinder(0.8f, 0.12f, 12), kStone, {{0, 0.06f, 0}});
        auto column = Prop(w, "Column", root, MeshBuilder::Cylinder(0.3f, raise, 10), kStone,
                           {{0, raise / 2, 0}});
        auto c = column->AddComponent<pw::CylinderCollider>();
        c->SetRadius(0.3f);
        c->SetHeight(raise);
    }
    // For a raise of 1.2 the base runs from 1.2 to 1.45, the platter's node is at 1.45 and the
    // disc's top at 1.55. The base stays still, so it has a collider apart from the disc's.
    auto base = Prop(w, "Base", root, MeshBuilder::Cylinder(kRadius + 0.05f, kBase, 16), kIron,
                     {{0, raise + kBase / 2, 0}});
    auto b = base->AddComponent<pw::CylinderCollider>();
    b->SetRadius(kRadius + 0.05f);
    b->SetHeight(kBase);
    // This node is the one that turns. Disc, stripes and mount have to be its children to turn
    // with it.
    auto platter = Node(w, "Platter", root, {{0, raise + kBase, 0}});
    auto disc =
        Prop(w, "Disc", platter, MeshBuilder::Cylinder(kRadius, 0.1f, 16), kPaint, {{0, 0.05f, 0}});
    auto d = disc->AddComponent<pw::CylinderCollider>();
    d->SetRadius(kRadius);
    d->SetHeight(0.1f);
    // Stripes on the platter show it turning.
    for (int i = 0; i < 2; ++i) {
        // The stripe's lower face is at 0.1, level with the top of the disc, and the second one
        // crosses the first at a right angle.
        Prop(w, "Stripe" + std::to_string(i), platter,
             MeshBuilder::Box({kRadius * 2 - 0.1f, 0.02f, 0.18f}), kYellow,
             {{0, 0.11f, 0}, {0, 90.0f * static_cast<float>(i), 0}});
    }
    auto rotator = platter->AddComponent<Rotator>();
    // The curve holds the turn per frame against time: 0 at the start, 0.6 after 1.5 s, and so 0.3
    // halfway if it runs straight between the keys.
    rotator->curve = pw::AnimationCurve({{0.0f, 0.0f}, {kSpinUp, kCruise}});
    rotator->speed = 1.0f;
    Node(w, kMountName, platter, {{0, 0.1f, 0}});
    return root;
}

// A ring board on a post tagged "pole"; the post stands behind the board.
pw::Ref<pw::SceneObject> PostedBoard(pw::World& w, const char* name, float post, float ringWidth) {
    auto root = w.CreateObject(name);
    const float radius = ringWidth * 10.0f;
    // The board is centred one radius above the post's top, so the lowest ring ends level with it.
    // A post of 1.2 with rings of 0.15 gives a radius of 1.5, a centre at 2.7 and an upper edge at
    // 4.2. The post's x of -0.22 matches the middle of the backing.
    BuildPole(w, "Post", root, {-0.22f, 0, 0}, post, 0.1f);
    BuildRingBoard(w, "Board", root, {0, post + radius, 0}, ringWidth);
    return root;
}

}  // namespace

void RegisterSceneryProps(pw::World& world) {
    pw::PhysicsWorld& physics = world.Service<pw::PhysicsWorld>();
    // Cuts the cart zone layer off from every layer but itself. Zones and probes then meet only
    // each other, and stones or loads passing through them have no effect on the trolley.
    for (int layer = 0; layer < pw::PhysicsWorld::kLayerCount; ++layer) {
        if (layer != kCartZoneLayer) physics.IgnoreLayerCollision(kCartZoneLayer, layer);
    }
    world.RegisterTemplate(kTableTemplate, Table);
    world.RegisterTemplate(kShelfTemplate, Shelf);
    // A registered builder takes just the world, so the lambdas supply the sizes. The template's
    // name is passed on as well, to become the root object's name, and has to be the same in both
    // places.
    world.RegisterTemplate(kStandTemplate,
                           [](pw::World& w) { return Stand(w, kStandTemplate, 1.5f); });
    world.RegisterTemplate(kTallStandTemplate,
                           [](pw::World& w) { return Stand(w, kTallStandTemplate, 3.0f); });
    world.RegisterTemplate(kCrateTemplate, Crate);
    world.RegisterTemplate(kBarrelTemplate, Barrel);
    world.RegisterTemplate(kHayBaleTemplate, HayBale);
    world.RegisterTemplate(kCartTemplate,
                           [](pw::World& w) { return Cart(w, kCartTemplate, kCartRails); });
    world.RegisterTemplate(kShortCartTemplate, [](pw::World& w) {
        return Cart(w, kShortCartTemplate, kShortCartRails);
    });
    world.RegisterTemplate(kTurntableTemplate,
                           [](pw::World& w) { return Turntable(w, kTurntableTemplate, 0.0f); });
    world.RegisterTemplate(kRaisedTurntableTemplate, [](pw::World& w) {
        return Turntable(w, kRaisedTurntableTemplate, 1.2f);
    });
    world.RegisterTemplate(kRingBoardSmallTemplate, [](pw::World& w) {
        return PostedBoard(w, kRingBoardSmallTemplate, 1.2f, 0.15f);
    });
    world.RegisterTemplate(kRingBoardTallTemplate, [](pw::World& w) {
        return PostedBoard(w, kRingBoardTallTemplate, 3.5f, 0.15f);
    });
    // The smallest board: its radius is 1, its centre is at 1.8 and its outer ring ends at 2.8.
    world.RegisterTemplate(kRingBoardMiniTemplate, [](pw::World& w) {
        return PostedBoard(w, kRingBoardMiniTemplate, 0.8f, 0.1f);
    });
}

}  // namespace scenes
