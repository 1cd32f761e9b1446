#include "scenery/destruction.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game_state/match_state.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/device/vibration.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_bounds.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenery/bullets_damage.hpp"
#include "scenery/effect_volume.hpp"

namespace {

void SetActive(const pw::Ref<pw::SceneObject>& object, bool active) {
    if (pw::SceneObject* o = object.get()) o->SetActive(active);
}

}  // namespace

// Invoke is given these names later, so an operation scheduled below has to be exposed here first.
destruction::destruction() {
    Expose(kCrushing, &destruction::Crushing);
    Expose(kGenerateCoins, &destruction::Generate_Coins);
    Expose(kDestructObject, &destruction::DestructObject);
}

void destruction::OnStart() {
    if (AutoDestroy) Invoke(kCrushing.name, AutoDestTime);
    if (auto source = gameObject().GetComponent<pw::AudioSource>())
        source->SetPitch(pw::Random::Range(kPitchMin, kPitchMax));
    for (const auto& hiding : HidingObjs)
        SetActive(hiding, true);
    // A breakable without pieces still breaks (it vanishes); one line says so.
    int unusable = 0;
    // This count feeds the log line only; ReleaseChunks tests each chunk again at the break.
    for (const auto& chunk : Chunks) {
        const pw::SceneObject* c = chunk.get();
        if (!c || !c->GetComponent<pw::Rigidbody>()) ++unusable;
    }
    if (Chunks.empty()) {
        pw::Log::Warning("breakable \"" + gameObject().name() + "\" has no chunks");
    } else if (unusable > 0) {
        pw::Log::Warning("breakable \"" + gameObject().name() + "\": " + std::to_string(unusable) +
                         " chunk(s) missing or without a body are skipped");
    }
}

void destruction::OnCollisionBegin(const pw::Collision& collision) {
    if (!collision.other) return;
    if (auto damage = collision.other->GetComponent<BulletsDamage>()) {
        // With Health 100 and Damage 10 the tenth hit reaches 0 and breaks the object. A damaging
        // hit returns before the speed test, however fast it was.
        Health -= damage->Damage;
        if (Health <= 0) Crushing();
        return;
    }
    if (collision.relativeSpeed > strength) Crushing();
}

void destruction::OnTap() {
    if (!BreakByClick) return;
    Crushing();
    BreakByClick = false;
}

void destruction::Crushing() {
    // The timer set in OnStart can still fire after an earlier break, and further hits can still
    // call in; both end here.
    if (a != 0) return;
    a = 1;
    pw::SceneObject& self = gameObject();
    self.SetTag(pw::SceneObject::kUntagged);
    for (const auto& hiding : HidingObjs)
        SetActive(hiding, false);
    SetActive(FX, true);
    if (auto source = self.GetComponent<pw::AudioSource>()) {
        source->SetVolume(scenery::EffectVolume());
        source->Play();
    }
    // Only the look and the collider are switched off, not the object, because the sound and the
    // delayed calls below still belong to it.
    if (auto renderer = self.GetComponent<pw::MeshRenderer>()) renderer->SetEnabled(false);
    if (auto collider = self.GetComponent<pw::Collider>()) collider->SetEnabled(false);
    ReleaseChunks();
    pw::Log::Info("Score maybe add");
    AddScore();
    pw::Vibration::Vibrate();
    Invoke(kGenerateCoins.name, kCoinsDelay);
    if (DestroyAftertime) Invoke(kDestructObject.name, time);
}

void destruction::ReleaseChunks() {
    for (const auto& chunk : Chunks) {
        pw::SceneObject* c = chunk.get();
        if (!c) continue;
        // Loose pieces leave whatever carries the object (a cart, a
        // turntable), which would otherwise drag them along by hand.
        c->SetParent({}, /*keepWorldPose=*/true);
        c->SetActive(true);
        auto body = c->GetComponent<pw::Rigidbody>();
        // A piece without a body is already detached and visible by now; it only misses the push
        // and the spins.
        if (!body) continue;
        // One step's push along the piece's own -z, and two random spins.
        body->AddRelativeForce(pw::Vector3{0, 0, 1} * -ExplosionForce, pw::ForceMode::Force);
        // With ChunksRotation 20, a draw of 5 gives a torque of -100 about the piece's z axis and
        // a draw of -5 gives +100.
        const float r1 = pw::Random::Range(-kSpinDraw, kSpinDraw);
        body->AddRelativeTorque(pw::Vector3{0, 0, 1} * -ChunksRotation * r1);
        const float r2 = pw::Random::Range(-kSpinDraw, kSpinDraw);
        body->AddRelativeTorque(pw::Vector3{1, 0, 0} * -ChunksRotation * r2);
    }
}

void destruction::AddScore() {
    // Only a match in play pays: not under the start panel, not paused, not
    // once the level is decided.
    const MatchState* match = MatchState::current.get();
    if (!match || !match->isPlaying) return;
    pw::SceneObject* controller = world().Find(kGameController).get();
    if (!controller) return;
    // The receiver is found by the operation it exposes, not by its type. Returning after the
    // first match keeps a second component from adding the points again.
    for (const auto& component : controller->components()) {
        if (component->HasOperation(kAddExternalScore)) {
            component->CallOperation(kAddExternalScore);
            return;
        }
    }
}

void destruction::Generate_Coins() {
    OnCoins.Raise(Middle());
    // The match controller's burst writes the "Particles" line itself.
    MatchState* match = MatchState::current.get();
    if (!match || !match->CallOperation(kShowCoins)) pw::Log::Info("Particles");
}

pw::Vector3 destruction::Middle() const {
    // The intact look is hidden by now, but its meshes still say where it stood.
    const auto all = pw::TreeBounds(gameObject(), pw::TreeMeshes::All);
    return all ? all->center() : transform().position();
}

void destruction::DestructObject() {
    // The pieces went loose at the break; they go with the object.
    for (const auto& chunk : Chunks) {
        if (pw::SceneObject* c = chunk.get()) world().Destroy(*c);
    }
    world().Destroy(gameObject());
}
