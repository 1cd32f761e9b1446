#pragma once
// `Arrow`: the projectile (the sling's stone). It flies under physics after
// the launch impulse, keeps its nose along its velocity, and decides by what
// it touches whether the flight ended in a hit or a miss. Every flight raises
// `OnThrow` once and then at most one of `OnHit` and `OnFail`, once.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pw {
class Rigidbody;
}

class Arrow : public pw::Component {
  public:
    using ThrowAction = std::function<void()>;
    using HitAction = std::function<void(int score, float distance)>;
    using FailAction = std::function<void()>;

    // Scene conventions the projectile reacts to.
    static constexpr int kScoringLayer = 8;
    static constexpr const char* kTagTarget = "target";
    static constexpr const char* kTagPole = "pole";
    static constexpr const char* kTagGround = "ground";
    static constexpr const char* kTagPickup = "Pickup";
    static constexpr const char* kTagDeadZone = "deadZone";
    static constexpr const char* kMissedSound = "MissedSound";

    bool thrown = false;
    bool failed = false;
    bool hitted = false;
    float arrowLifeTime = 0.0f;
    float distance = 0.0f;
    pw::Ref<pw::Rigidbody> thisRigidbody;
    pw::Vector3 startSpeed{};
    // The scoring ring that ended this flight in a hit, for whoever shows
    // where the hit landed; empty otherwise.
    pw::Ref<pw::SceneObject> hitRing;

    // Class-wide: one list of handlers for every projectile, for the whole run.
    static inline pw::Event<> OnThrow;
    static inline pw::Event<int, float> OnHit;
    static inline pw::Event<> OnFail;

    Arrow();

    void SetThrown(pw::Vector3 startSpeed);
    void SetHited(int targetScore);
    void SetFailed();
    void Disable();
    void ResetArrow();

    // The score a scoring ring's name stands for: a decimal integer, or
    // nothing for any other name.
    static std::optional<int> RingScore(std::string_view name);

  protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnTriggerBegin(pw::SceneObject& other) override;

  private:
    void PlayMissedSound();
    // A moving stone goes back to where the contact being delivered began.
    void MoveBackToContact();
    void SetKinematic();
};
