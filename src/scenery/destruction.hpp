#pragma once
// `destruction`: the breakable-object component of the "Pickup" objects
// (bottles, watermelons, TV sets, plates). The object keeps pre-cut pieces
// (`Chunks`) hidden inside it; a projectile's touch, a hard enough knock,
// enough damage or (when allowed) a tap breaks it once: the intact body
// vanishes, the chunks fly apart, the effect and the sound play, the Arcade
// score gains its points, the device buzzes, the coin burst shows, and the
// object removes itself after `time` seconds.
//
// The once-only guard `a` is set before anything else of the break, so a
// contact that arrives during the break (a chunk, a second stone) never
// pays again. Points are paid only while the match is in play: a break
// under the start panel, while paused or after the result pays nothing.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/op.hpp"
#include "platform/core/ref.hpp"

class destruction : public pw::Component {
  public:
    // Operations scheduled by name.
    static constexpr pw::Op kCrushing{"Crushing"};
    static constexpr pw::Op kGenerateCoins{"Generate_Coins"};
    static constexpr pw::Op kDestructObject{"DestructObject"};
    // The scene object whose Arcade controller takes the points, and the
    // operation it takes them by.
    static constexpr const char* kGameController = "GameController";
    static constexpr const char* kAddExternalScore = "AddExternalScore";
    // The match controller's coin burst, shown by this operation.
    static constexpr const char* kShowCoins = "Show_CoinsParticles";
    // Seconds from the break to the coin burst.
    static constexpr float kCoinsDelay = 0.5f;
    // The sound's pitch is drawn in this range (both ends included).
    static constexpr float kPitchMin = 0.7f;
    static constexpr float kPitchMax = 1.1f;
    // Each chunk's two spins are `ChunksRotation` times a draw in ±this.
    static constexpr float kSpinDraw = 5.0f;

    // Raised by `Generate_Coins` just before it asks for the coin burst,
    // with the middle of the object that broke: where the coins belong.
    static inline pw::Event<pw::Vector3> OnCoins;

    int a = 0;  // 0 while intact, 1 from the first moment of the break
    std::vector<pw::Ref<pw::SceneObject>>
        Chunks;  // each with a Rigidbody; inactive until the break
    std::vector<pw::Ref<pw::SceneObject>> HidingObjs;  // the intact look, hidden by the break
    int Health = 100;                                  // against damage-carrying colliders
    float ExplosionForce = 200.0f;  // N along each chunk's -z, for one physics step
    float ChunksRotation = 20.0f;   // N·m per unit of the spin draw
    float strength = 5.0f;          // m/s: a knock faster than this breaks it
    bool BreakByClick = false;
    bool DestroyAftertime = true;
    float time = 15.0f;  // seconds from the break to the removal
    pw::Ref<pw::SceneObject> FX;
    bool AutoDestroy = true;
    float AutoDestTime = 2.0f;  // seconds from the start to the self-break

    destruction();

    // Breaks the object (once).
    virtual void Crushing();
    // The match controller's coin burst (shown now, hidden 2 s later).
    void Generate_Coins();
    // Removes the object with everything below it, and its pieces.
    void DestructObject();

    bool broken() const { return a != 0; }

  protected:
    void OnStart() override;
    void OnCollisionBegin(const pw::Collision& collision) override;
    void OnTap() override;

  private:
    void ReleaseChunks();
    // The middle of the object's meshes, in the world.
    pw::Vector3 Middle() const;
    // The Arcade controller's +10, when the match is in play.
    void AddScore();
};
