#include "scenes/kit/sling_rig.hpp"

#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/render/animation_clip.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "scenes/generated/textures.hpp"
#include "scenes/kit/camera_clearance.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/side_view_marker.hpp"
#include "scenes/kit/slingshot_models.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {
namespace {

const pw::Color kDarkWood = pw::Color::FromBytes(88, 54, 28);
const pw::Color kStone = pw::Color::FromBytes(128, 128, 136);
const pw::Color kBand = pw::Color::FromBytes(60, 38, 26);
const pw::Color kLeather = pw::Color::FromBytes(104, 66, 40);

// The fork stands at the rig's origin; the loaded stone sits at
// (-3, -0.81, 0.65) in the rig, so the fork is centred on z 0.65 with its
// tips at the stone's height.
constexpr float kForkZ = 0.65f;
// The fork's tips (and the pouch at rest) sit well below the first-person
// eye line, so the pouch never hides the targets.
constexpr float kTipY = -0.9f;
constexpr float kTipSpread = 0.55f;
// The side view's spot behind the sling: a pale disc round the model (whose
// fork tips are at the bow, its handle below), so the sling is found at a
// glance against the scenery behind it when the view is zoomed out.
constexpr float kSpotSize = 3.6f;
const pw::Vector3 kSpotOffset{0.0f, -1.0f, SideViewMarker::kDefaultOffset.z};
const pw::Color kSpot = pw::Color::FromBytes(255, 255, 240, 110);

pw::AnimationClip Clip(std::string path, pw::AnimationClip::Property property,
                       std::vector<pw::AnimationClip::Keyframe> keys) {
    pw::AnimationClip clip;
    clip.loop = false;
    clip.tracks.push_back({std::move(path), property, std::move(keys)});
    return clip;
}

void RegisterStone(pw::World& world) {
    world.RegisterTemplate(kStoneTemplate, [](pw::World& w) {
        auto stone = w.CreateObject(kStoneTemplate);
        auto body = stone->AddComponent<pw::Rigidbody>();
        body->SetMass(kStoneMass);
        body->SetCollisionDetection(pw::CollisionDetection::Continuous);
        body->SetAngularDrag(0.5f);
        auto hit = stone->AddComponent<pw::SphereCollider>();
        hit->SetRadius(kStoneHitRadius);
        hit->SetTrigger(true);  // every contact reaches the stone as a trigger
        stone->AddComponent<Arrow>();

        auto model = Prop(w, "Model", stone, pw::MeshBuilder::Sphere(kStoneRadius, 16), kStone);
        auto tip = Node(w, "Tip", model, {{0, 0, kStoneRadius}});
        Node(w, "TipPoint", tip, {{0, 0, 0.05f}});
        Prop(w, "Shine", model, pw::MeshBuilder::Sphere(0.06f, 8),
             pw::Color::FromBytes(200, 200, 210), {{0.08f, 0.12f, 0.1f}});
        // Child 2 of child 0: the pouch point the band runs through.
        Node(w, "Pouch", model, {{0, 0, -kStoneRadius - 0.05f}});
        return stone;
    });
}

void RegisterDot(pw::World& world) {
    world.RegisterTemplate(kDotTemplate, [](pw::World& w) {
        auto dot = w.CreateObject(kDotTemplate);
        auto sprite = dot->AddComponent<pw::SpriteRenderer>();
        sprite->texture = TextureOf(w, Picture::Dot);
        sprite->size = {0.7f, 0.7f};
        sprite->color = pw::Color::FromBytes(255, 250, 220, 230);
        return dot;
    });
}

// A hinged post of the fork carrying one end of the band.
pw::Ref<pw::SceneObject> BandPost(pw::World& world, const char* name, pw::Ref<pw::SceneObject> fork,
                                  float z, const pw::Ref<pw::Rigidbody>& frame) {
    auto post = Prop(world, name, fork, pw::MeshBuilder::Cylinder(0.06f, 0.35f, 10), kDarkWood,
                     {{0, kTipY, z}});
    auto body = post->AddComponent<pw::Rigidbody>();
    body->SetMass(0.05f);
    body->SetUseGravity(false);
    auto hinge = post->AddComponent<pw::HingeJoint>();
    hinge->SetConnectedBody(frame);
    hinge->SetAxis({0, 0, 1});
    hinge->SetUseSpring(true);
    hinge->SetSpring({1000.0f, 0.0f, 0.0f});
    Node(world, std::string(name) + "Tip", post, {{0, 0.17f, 0}});
    return post;
}

}  // namespace

SlingRig BuildSlingRig(pw::World& world, pw::Ref<pw::SceneObject> launchOverlay) {
    RegisterStone(world);
    RegisterDot(world);

    auto controller = world.CreateObject("SlingshotController");
    auto bow = world.CreateObject("Bow");
    auto frame = bow->AddComponent<pw::Rigidbody>();
    frame->SetKinematic(true);

    // The model: handle and fork, with the animated pouch inside.
    auto model = Node(world, "SlingShot", bow);
    // The three slingshots a player can own; a game scene shows the equipped one.
    const auto models = BuildSlingshotModels(world, model);
    auto internal = Prop(world, "SlingInternal", model, pw::MeshBuilder::Box({0.12f, 0.2f, 0.3f}),
                         kLeather, {{-0.2f, kTipY, kForkZ}});
    auto left = BandPost(world, "BandLeft", model, kForkZ - kTipSpread, frame);
    auto right = BandPost(world, "BandRight", model, kForkZ + kTipSpread, frame);

    using P = pw::AnimationClip::Property;
    auto slingAnimator = model->AddComponent<pw::Animator>();
    slingAnimator->AddState("SlingActive",
                            Clip("", P::LocalEulerAngles, {{0, {0, 0, 0}}, {0.2f, {0, 0, 6}}}));
    slingAnimator->AddState("SlingshotDeactive",
                            Clip("", P::LocalEulerAngles, {{0, {0, 0, 6}}, {0.25f, {0, 0, 0}}}));
    auto internalAnimator = internal->AddComponent<pw::Animator>();
    internalAnimator->AddState(
        "StrechBow",
        Clip("", P::LocalPosition, {{0, {-0.2f, kTipY, kForkZ}}, {0.5f, {-1.4f, kTipY, kForkZ}}}));
    internalAnimator->AddState(
        "LeaveBow",
        Clip("", P::LocalPosition, {{0, {-1.4f, kTipY, kForkZ}}, {0.15f, {-0.2f, kTipY, kForkZ}}}));

    // The band: a three-point line from post to pouch to post.
    auto band = world.CreateObject("BowString");
    auto line = band->AddComponent<pw::LineRenderer>();
    line->width = 0.07f;
    line->color = kBand;
    line->SetPositionCount(3);

    // Aim markers: the side view's marker with its tinted core, and the
    // first-person crosshair on its holder.
    auto marker = world.CreateObject("TPV_CrossHair");
    auto ring = marker->AddComponent<pw::SpriteRenderer>();
    ring->texture = TextureOf(world, Picture::Ring);
    ring->size = {1.2f, 1.2f};
    ring->sortingOrder = 20;
    auto core = Node(world, "Core", marker);
    auto coreSprite = core->AddComponent<pw::SpriteRenderer>();
    coreSprite->texture = TextureOf(world, Picture::Dot);
    coreSprite->size = {0.6f, 0.6f};
    coreSprite->color = pw::Color::FromBytes(255, 230, 90);
    coreSprite->sortingOrder = 21;
    marker->SetActive(false);

    auto holder =
        Node(world, "CrosshairHolder", bow, {Shooter::kCrosshairHolderPosition, {0, -90, 0}});
    auto crosshair = Node(world, "FPV_CrossHair", holder);
    auto crossSprite = crosshair->AddComponent<pw::SpriteRenderer>();
    crossSprite->texture = TextureOf(world, Picture::Crosshair);
    crossSprite->size = {0.45f, 0.45f};
    crossSprite->facesCamera = true;
    crossSprite->color = pw::Color::FromBytes(255, 255, 255, 220);
    crossSprite->sortingOrder = 30;

    auto shooter = controller->AddComponent<Shooter>();
    shooter->TPV_CrossHair = marker;
    shooter->FPV_CrossHair = crosshair;
    shooter->ExtendedCrosshairPrefab = kDotTemplate;
    shooter->ArrowPrefab = kStoneTemplate;
    shooter->Bow = bow;
    shooter->BowString = line;
    shooter->BowStringStart = left->FindChild("BandLeftTip");
    shooter->BowStringEnd = right->FindChild("BandRightTip");
    shooter->SlingShotObject = model;
    shooter->SlingInternal = internal;
    shooter->play_stopping_image = launchOverlay;

    auto spot = Node(world, "SideMarker", bow);
    auto spotFace = Node(world, "Face", spot);
    auto spotSprite = spotFace->AddComponent<pw::SpriteRenderer>();
    spotSprite->texture = TextureOf(world, Picture::Dot);
    spotSprite->size = {kSpotSize, kSpotSize};
    spotSprite->color = kSpot;
    auto spotFollow = spot->AddComponent<SideViewMarker>();
    spotFollow->face = spotFace;
    spotFollow->offset = kSpotOffset;

    auto clearance = bow->AddComponent<CameraClearance>();
    clearance->parts = {model, band};
    return {shooter, bow, models};
}

}  // namespace scenes
