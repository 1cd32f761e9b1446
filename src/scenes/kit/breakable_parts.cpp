#include "scenes/kit/breakable_parts.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/chunk_settle.hpp"
#include "scenery/destroy_rubble.hpp"
#include "scenery/destruction.hpp"
#include "scenery/effect_root.hpp"
#include "scenery/fire_fade.hpp"
#include "scenery/move.hpp"
#include "scenes/generated/sound_bank.hpp"
#include "scenes/kit/breakables.hpp"
#include "scenes/kit/props.hpp"
#include "slingshot/arrow.hpp"

namespace scenes {
namespace {

// A piece's mass, kg: with the break's push of `ExplosionForce` for one
// 0.02 s step it leaves at about 4 m/s, below the speed that breaks a
// neighbour it lands on.
constexpr float kChunkMass = 1.0f;
// Seconds a broken object's pieces stay before they go.
constexpr float kBrokenSeconds = 2.5f;
// A piece's drag in flight.
constexpr float kChunkDrag = 0.4f;
constexpr float kChunkAngularDrag = 1.5f;
// Once it lands, it grips what it lands on and stops tumbling within a
// moment, instead of skating and rocking for a second or two; its fall is
// left alone (a piece that brushes a stand on its way down still drops).
constexpr float kChunkRestingFriction = 3.0f;
constexpr float kChunkRestingAngularDrag = 15.0f;
// A piece this slow (m/s, rad/s) for this long (s) sleeps: a shard creeping
// a few centimetres on the ground stops there, and a piece in the air is
// never that slow for long (gravity alone takes it past the speed in less
// than a tenth of a second).
constexpr float kChunkSleepSpeed = 0.5f;
constexpr float kChunkSleepSpin = 2.0f;
constexpr float kChunkSleepDelay = 0.1f;
// How far up from the horizontal a piece's push points.
constexpr float kChunkLift = 0.7f;
// The burst: particle life and size, and when the effect removes itself.
constexpr ::pw::ParticleEmitter::Range kBurstLife{0.5f, 1.1f};
constexpr ::pw::ParticleEmitter::Range kBurstSize{0.05f, 0.13f};
constexpr float kBurstGravity = 1.0f;
constexpr float kBurstStopSeconds = 0.2f;
constexpr float kBurstRemoveSeconds = 1.5f;
// The smoke: how it rises, drifts and fades. It goes with the broken
// object, so its fade (from a full tint) ends a little before the object
// does: the smoke ends by fading out, never cut off while it shows.
constexpr float kSmokeRate = 14.0f;
constexpr float kSmokeRise = 1.2f;   // m above the effect it drifts to
constexpr float kSmokeDrift = 0.5f;  // fraction of the way per second
constexpr float kSmokeFadeAfter = 1.0f;
constexpr float kSmokeFadeEnd = kBrokenSeconds - 0.2f;
constexpr float kSmokeFadeSpeed = 1.0f / (kSmokeFadeEnd - kSmokeFadeAfter);  // alpha per second
const pw::Color kSmoke = pw::Color::FromBytes(90, 90, 96, 200);

pw::Quaternion PushAwayFrom(pw::Vector3 centre, pw::Vector3 at) {
    pw::Vector3 out = at - centre;
    out.y = 0.0f;
    if (out.magnitude() < 1e-4f) out = {1, 0, 0};
    const pw::Vector3 push = (out.normalized() + pw::Vector3{0, kChunkLift, 0}).normalized();
    // The push goes along the piece's -z.
    return pw::Quaternion::LookRotation(push * -1.0f);
}

std::vector<pw::Ref<pw::SceneObject>> BuildChunks(pw::World& w,
                                                  const pw::Ref<pw::SceneObject>& root,
                                                  pw::Vector3 centre,
                                                  const std::vector<ChunkSpec>& specs) {
    std::vector<pw::Ref<pw::SceneObject>> chunks;
    auto holder = Node(w, kChunksName, root);
    int i = 0;
    for (const ChunkSpec& spec : specs) {
        auto chunk = Prop(w, "Chunk" + std::to_string(i++), holder, pw::MeshBuilder::Box(spec.size),
                          spec.color, {spec.position});
        chunk->transform().SetLocalRotation(PushAwayFrom(centre, spec.position));
        chunk->AddComponent<pw::BoxCollider>()->SetSize(spec.size);
        auto body = chunk->AddComponent<pw::Rigidbody>();
        body->SetMass(kChunkMass);
        body->SetDrag(kChunkDrag);
        body->SetAngularDrag(kChunkAngularDrag);
        body->SetSleepSpeeds(kChunkSleepSpeed, kChunkSleepSpin);
        body->SetSleepDelay(kChunkSleepDelay);
        auto settle = chunk->AddComponent<ChunkSettle>();
        settle->restingFriction = kChunkRestingFriction;
        settle->restingAngularDrag = kChunkRestingAngularDrag;
        chunk->SetActive(false);
        chunks.push_back(chunk);
    }
    return chunks;
}

pw::Ref<pw::ParticleEmitter> AddBurst(pw::World& w, const pw::Ref<pw::SceneObject>& parent,
                                      const BurstSpec& spec) {
    auto object = Node(w, "Burst", parent);
    auto emitter = object->AddComponent<pw::ParticleEmitter>();
    emitter->rateOverTime = 0.0f;
    emitter->bursts = {{0.0f, spec.count}};
    emitter->looping = false;
    emitter->duration = 1.0f;
    emitter->velocityMode = pw::ParticleEmitter::VelocityMode::Sphere;
    emitter->startSpeed = {spec.speed * 0.5f, spec.speed};
    emitter->worldVelocity = {0, spec.speed * 0.5f, 0};
    emitter->gravityModifier = kBurstGravity;
    emitter->lifetime = kBurstLife;
    emitter->startSize = kBurstSize;
    emitter->startColor = spec.color;
    emitter->endColor = spec.color.WithAlpha(0.0f);
    auto rubble = object->AddComponent<DestroyRubble>();
    rubble->time = kBurstStopSeconds;
    rubble->maxTime = kBurstRemoveSeconds;
    rubble->particleEmitters = {emitter};
    return emitter;
}

void AddSmoke(pw::World& w, const pw::Ref<pw::SceneObject>& effect) {
    auto goal = Node(w, "SmokeGoal", effect, {{0, kSmokeRise, 0}});
    auto object = Node(w, "Smoke", effect);
    auto emitter = object->AddComponent<pw::ParticleEmitter>();
    emitter->rateOverTime = kSmokeRate;
    emitter->velocityMode = pw::ParticleEmitter::VelocityMode::World;
    emitter->startVelocity = {0, 0.6f, 0};
    emitter->randomVelocity = {0.25f, 0.1f, 0.25f};
    emitter->lifetime = {1.0f, 1.6f};
    emitter->startSize = {0.2f, 0.35f};
    emitter->endSizeFactor = 2.0f;
    emitter->startColor = kSmoke;
    emitter->endColor = kSmoke.WithAlpha(0.0f);
    // The body's tint (drifting smoke) and the glow's (faded by FireFade).
    emitter->materialTints = {pw::Color::white(), pw::Color::white()};
    auto move = object->AddComponent<Move>();
    move->target = goal;
    move->speed = kSmokeDrift;
    move->smokeDestroyTime = kSmokeFadeAfter;
    move->destroySpeed = kSmokeFadeSpeed;
    auto fade = object->AddComponent<FireFade>();
    fade->smokeDestroyTime = kSmokeFadeAfter;
    fade->destroySpeed = kSmokeFadeSpeed;
}

pw::Ref<pw::SceneObject> BuildEffect(pw::World& w, const pw::Ref<pw::SceneObject>& root,
                                     const BurstSpec& spec) {
    auto effect = Node(w, kEffectName, root, {spec.position});
    effect->AddComponent<EffectRoot>();
    AddBurst(w, effect, spec);
    if (spec.smoke) AddSmoke(w, effect);
    effect->SetActive(false);
    return effect;
}

}  // namespace

void MakeBreakable(pw::World& world, const pw::Ref<pw::SceneObject>& root,
                   const pw::Ref<pw::SceneObject>& model, const char* clip, pw::Vector3 centre,
                   const std::vector<ChunkSpec>& chunks, const BurstSpec& burst) {
    root->SetTag(Arrow::kTagPickup);
    auto source = root->AddComponent<pw::AudioSource>();
    source->SetClip(SoundBank::Shared().Get(clip));
    auto breakable = root->AddComponent<destruction>();
    // The groups' objects wait for the player.
    breakable->AutoDestroy = false;
    // Broken pieces clear away before the next stone is ready, so that
    // debris never stands in the way of a later throw.
    breakable->time = kBrokenSeconds;
    breakable->HidingObjs = {model};
    breakable->Chunks = BuildChunks(world, root, centre, chunks);
    breakable->FX = BuildEffect(world, root, burst);
}

}  // namespace scenes
