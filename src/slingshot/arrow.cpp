#include "slingshot/arrow.hpp"

#include <charconv>

#include "audio/sound_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scenery/destruction.hpp"

Arrow::Arrow() {
    Expose("ResetArrow", &Arrow::ResetArrow);
    Expose("Disable", &Arrow::Disable);
}

std::optional<int> Arrow::RingScore(std::string_view name) {
    int score = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, score);
    if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return score;
}

void Arrow::OnCreate() {
    thisRigidbody = gameObject().GetComponent<pw::Rigidbody>();
}

void Arrow::OnPhysicsStep() {
    pw::Rigidbody* body = thisRigidbody.get();
    if (!body || body->isKinematic()) return;
    const pw::Vector3 velocity = body->velocity();
    if (velocity == pw::Vector3{}) return;
    // Pitch and yaw follow the flight; the roll of the launch spin carries on.
    const pw::Vector3 look = pw::Quaternion::LookRotation(velocity).eulerAngles();
    const float roll = transform().eulerAngles().z;
    body->SetRotation(pw::Quaternion::Euler(look.x, look.y, roll));
}

void Arrow::OnFrame() {
    if (failed || hitted) {
        Disable();
        return;
    }
    pw::Rigidbody* body = thisRigidbody.get();
    if (body && body->IsSleeping() && thrown) SetFailed();
}

void Arrow::OnTriggerBegin(pw::SceneObject& other) {
    // Every contact but the dead zone stops the stone where it touched. A
    // fast stone can be well past that point by the end of the physics step
    // (through the board), so it is put back there first, before the events
    // below let anyone look at it.
    if (!other.CompareTag(kTagDeadZone)) MoveBackToContact();
    SoundController* sound = SoundController::data.get();
    if (!hitted && sound) {
        if (other.CompareTag(kTagTarget)) {
            sound->PlayArrowHitTarget();
        } else if (other.CompareTag(kTagPole)) {
            sound->PlayArrowHitPole();
        } else if (other.CompareTag(kTagGround) || other.CompareTag(kTagPickup)) {
            sound->PlayArrowHitGround();
        }
    }
    if (other.layer() == kScoringLayer && !hitted) {
        // A ring whose name is not a number was reported when its scene was
        // built; touching it scores nothing.
        if (const auto score = RingScore(other.name())) {
            if (!failed) hitRing = other.self();
            SetHited(*score);
        }
    }
    if (other.CompareTag(kTagPole)) {
        PlayMissedSound();
        SetFailed();
    }
    if (other.CompareTag(kTagPickup)) {
        SetKinematic();
        if (auto breakable = other.GetComponent<destruction>()) breakable->Crushing();
        SetFailed();
    }
    if (!other.CompareTag(kTagDeadZone)) {
        SetKinematic();
    } else {
        SetFailed();
        PlayMissedSound();
    }
}

void Arrow::MoveBackToContact() {
    pw::Rigidbody* body = thisRigidbody.get();
    if (!body || body->isKinematic()) return;
    if (const pw::ContactInfo* contact = world().Service<pw::PhysicsWorld>().currentContact())
        body->SetPosition(contact->receiverPosition);
}

void Arrow::SetKinematic() {
    if (pw::Rigidbody* body = thisRigidbody.get()) body->SetKinematic(true);
}

void Arrow::PlayMissedSound() {
    pw::SceneObject* missed = world().Find(kMissedSound).get();
    if (!missed) return;
    if (auto source = missed->GetComponent<pw::AudioSource>()) source->Play();
}

void Arrow::SetThrown(pw::Vector3 speed) {
    startSpeed = speed;
    thrown = true;
    OnThrow.Raise();
}

void Arrow::SetHited(int targetScore) {
    if (hitted || failed) return;
    hitted = true;
    OnHit.Raise(targetScore, distance);
}

void Arrow::SetFailed() {
    if (failed || hitted) return;
    failed = true;
    OnFail.Raise();
}

void Arrow::Disable() {
    hitted = false;
    hitRing = {};
    failed = false;
    thrown = false;
    gameObject().SetActive(false);
}

void Arrow::ResetArrow() {
    hitted = false;
    hitRing = {};
    failed = false;
    thrown = false;
}
