#pragma once
// A stream or a burst of small camera-facing squares (rain, splinters,
// juice, sparks). Particles live in world space: once out they no longer
// follow the emitter. They are simulated in the frame hook with scaled time
// (they freeze at time scale 0) and drawn like sprites: unlit, alpha
// blended, after opaque geometry, one draw per texture. Random choices come
// from pw::EffectRandom, so a seeded run repeats exactly and no particle
// moves the game's own random numbers.
//
// Emission runs in cycles of `duration` seconds: `rateOverTime` particles a
// second throughout, plus each burst at its time into the cycle. A looping
// emitter starts the next cycle at once; otherwise emission stops after one.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

class ParticleEmitter : public Component {
  public:
    // Both ends included.
    struct Range {
        float min = 0.0f, max = 0.0f;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };
    enum class VelocityMode {
        World,   // startVelocity as given, in world axes
        Local,   // startVelocity in the emitter's axes (turns with it)
        Cone,    // startSpeed along a random direction within coneAngle of the emitter's +z
        Sphere,  // startSpeed along a random direction
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;  // m/s
        float age = 0.0f;  // seconds
        float lifetime = 1.0f;
        float startSize = 0.1f;
        float size = 0.1f;  // world units across, now
        Color color;        // now
        // Counts the emitter's particles from 0: a fixed mark of each one,
        // by which a lower graphics quality draws a steady share of them.
        std::uint32_t serial = 0;
    };

    // World gravity, m/s² downwards, as the physics uses.
    static constexpr float kGravity = 9.81f;

    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    float duration = 5.0f;  // seconds per cycle
    bool looping = true;
    int maxParticles = 1000;

    Range lifetime{1.0f, 2.0f};    // seconds
    Range startSize{0.1f, 0.2f};   // world units
    Range startSpeed{1.0f, 2.0f};  // m/s, Cone and Sphere modes
    VelocityMode velocityMode = VelocityMode::Cone;
    Vector3 startVelocity{0.0f, 1.0f, 0.0f};  // m/s, World and Local modes
    float coneAngle = 25.0f;                  // degrees from the axis
    // Added to the mode's start velocity of every particle, m/s: a push in
    // world axes, one in the emitter's axes, and one drawn per particle in
    // [-v, v] on each world axis. Zero by default.
    Vector3 worldVelocity{};
    Vector3 localVelocity{};
    Vector3 randomVelocity{};
    // Particles start anywhere in this box (emitter's axes and scale),
    // centred on the emitter; zero size: all at its position.
    Vector3 spawnBox{};
    float gravityModifier = 0.0f;  // times kGravity
    // A particle whose whole quad has fallen below this world height dies
    // there (rain under the ground is never seen); none by default.
    float floorHeight = -std::numeric_limits<float>::infinity();
    // Colour from birth to death (fade out with a zero end alpha), and the
    // size at death as a multiple of the start size.
    Color startColor = Color::white();
    Color endColor = Color::white().WithAlpha(0.0f);
    float endSizeFactor = 1.0f;

    TextureId texture = kWhiteTexture;
    int sortingOrder = 0;
    // The quad's width as a share of its height (the size), cut from the
    // middle columns of the texture: a thin picture (a raindrop's streak)
    // is drawn without blending the empty columns beside it. 0..1.
    float widthShare = 1.0f;
    // The most of the view's height one particle may span, 0..1, for a
    // perspective camera: a drop passing just before the eye is drawn no
    // larger than this instead of as a streak across the screen. 0: no cap.
    float maxScreenShare = 0.0f;

    // The materials' tints, by index ("_TintColor" of each material): every
    // particle is drawn in its colour times each tint in turn, so lowering
    // one tint's alpha fades the whole effect. None by default.
    std::vector<Color> materialTints;
    int materialCount() const { return static_cast<int>(materialTints.size()); }
    // The tint of material `index`; false (and `out` untouched) past the end.
    bool GetTint(int index, Color& out) const;
    // False, changing nothing, past the end.
    bool SetTint(int index, Color tint);
    // The product of every tint (white without materials).
    Color tint() const;

    // Switches emission (rate and bursts) on, from the start of a cycle, or
    // off; particles already out live on.
    void SetEmission(bool on);
    bool emission() const { return emitting_; }
    // Sends out `count` particles now, emission on or not.
    void Emit(int count);
    // Removes every particle.
    void Clear() { particles_.clear(); }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void Simulate(float dt);
    void EmitOver(float from, float to);
    void Spawn(int count);
    Vector3 StartVelocity() const;
    Vector3 ModeVelocity() const;

    std::vector<Particle> particles_;
    bool emitting_ = true;
    float cycleTime_ = 0.0f;  // seconds into the current cycle
    float owed_ = 0.0f;       // fraction of a particle the rate has built up
    std::uint32_t spawned_ = 0;
};

}  // namespace pw
