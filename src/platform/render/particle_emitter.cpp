/*
 * Ages and moves an emitter's live particles, then sends out new ones for the same span of time.
 * OnFrame hands the frame's time to Simulate, which cuts it at cycle ends and passes the pieces to
 * EmitOver; that turns bursts and rate into counts for Spawn, which Emit calls directly. Random
 * draws come from EffectRandom, so their number and order decide what a seeded run looks like.
 */
#include "platform/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "platform/render/render_registry.hpp"

namespace pw {
namespace {

// A cycle shorter than this would spin; durations are clamped up to it.
constexpr float kMinDuration = 0.05f;

float Pick(const ParticleEmitter::Range& r) {
    return EffectRandom::Range(r.min, r.max);
}

// Uniform over the cap of directions within `maxAngle` degrees of +z
// (180 gives the whole sphere).
Vector3 RandomDirection(float maxAngle) {
    const float cosMax = std::cos(std::clamp(maxAngle, 0.0f, 180.0f) * mathf::kDegToRad);
    // Equal steps of the cosine cover equal areas of a sphere, so an even draw of it spreads the
    // directions evenly; an even draw of the angle would crowd them around the axis.
    const float cosTheta = EffectRandom::Range(cosMax, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = EffectRandom::Range(0.0f, 2.0f * mathf::kPi);
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace

void ParticleEmitter::SetEmission(bool on) {
    // Only a change from off to on restarts the cycle; a repeated call with true leaves its timing
    // alone.
    if (on && !emitting_) {
        cycleTime_ = 0.0f;
        owed_ = 0.0f;
    }
    emitting_ = on;
}

bool ParticleEmitter::GetTint(int index, Color& out) const {
    if (index < 0 || index >= materialCount()) return false;
    out = materialTints[static_cast<std::size_t>(index)];
    return true;
}

bool ParticleEmitter::SetTint(int index, Color tint) {
    if (index < 0 || index >= materialCount()) return false;
    materialTints[static_cast<std::size_t>(index)] = tint;
    return true;
}

Color ParticleEmitter::tint() const {
    Color product = Color::white();
    for (const Color& c : materialTints)
        product = product * c;
    return product;
}

void ParticleEmitter::Emit(int count) {
    Spawn(count);
}

void ParticleEmitter::OnEnable() {
    world().Service<RenderRegistry>().Add(this);
}

void ParticleEmitter::OnDisable() {
    world().Service<RenderRegistry>().Remove(this);
}

void ParticleEmitter::OnFrame() {
    const float dt = world().time().deltaTime;
    if (dt > 0.0f) Simulate(dt);
}

void ParticleEmitter::Simulate(float dt) {
    const float fall = kGravity * gravityModifier * dt;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // The particles do not stay in order of birth.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.color = Color::Lerp(startColor, endColor, t);
        p.size = p.startSize * mathf::Lerp(1.0f, endSizeFactor, t);
        if (p.position.y + 0.5f * p.size < floorHeight) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        ++i;
    }

    // The frame's time, cut where cycles end.
    const float cycle = std::max(duration, kMinDuration);
    float remaining = dt;
    // With a 5 s cycle at 4.9 s and a 0.3 s step, this covers 4.9 to 5, then 0 to 0.2 of the next
    // cycle if looping.
    while (emitting_ && remaining > 0.0f) {
        const float room = cycle - cycleTime_;
        if (remaining < room) {
            EmitOver(cycleTime_, cycleTime_ + remaining);
            cycleTime_ += remaining;
            break;
        }
        EmitOver(cycleTime_, cycle);
        remaining -= room;
        cycleTime_ = 0.0f;
        if (!looping) emitting_ = false;
    }
}

void ParticleEmitter::EmitOver(float from, float to) {
    for (const Burst& b : bursts) {
        // The start counts and the end does not, so a burst on the seam between two steps fires
        // once; one set at the cycle's full length never fires.
        if (b.time >= from && b.time < to) Spawn(b.count);
    }
    // At 10 a second and 0.016 s steps, 0.16 builds up per call: the seventh reaches 1.12, sends
    // one particle and carries 0.12 over.
    owed_ += std::max(rateOverTime, 0.0f) * (to - from);
    const float whole = std::floor(owed_);
    owed_ -= whole;
    Spawn(static_cast<int>(whole));
}

Vector3 ParticleEmitter::StartVelocity() const {
    Vector3 velocity = ModeVelocity() + worldVelocity + transform().rotation() * localVelocity;
    // No draws without a random part, so seeded runs of other emitters repeat.
    if (randomVelocity == Vector3{}) return velocity;
    // Separate statements fix the order of the random draws.
    const float rx = EffectRandom::Range(-randomVelocity.x, randomVelocity.x);
    const float ry = EffectRandom::Range(-randomVelocity.y, randomVelocity.y);
    const float rz = EffectRandom::Range(-randomVelocity.z, randomVelocity.z);
    return velocity + Vector3{rx, ry, rz};
}

Vector3 ParticleEmitter::ModeVelocity() const {
    switch (velocityMode) {
        case VelocityMode::World:
            return startVelocity;
        case VelocityMode::Local:
            return transform().rotation() * startVelocity;
        case VelocityMode::Cone: {
            // Separate statements fix the order of the random draws.
            const Vector3 direction = RandomDirection(coneAngle);
            return transform().rotation() * direction * Pick(startSpeed);
        }
        case VelocityMode::Sphere:
        default: {
            const Vector3 direction = RandomDirection(180.0f);
            return direction * Pick(startSpeed);
        }
    }
}

void ParticleEmitter::Spawn(int count) {
    // Particles over the cap are dropped, not owed for later. A full emitter gives 0 or less here,
    // and the loop does not run.
    count = std::min(count, maxParticles - particleCount());
    const Transform& t = transform();
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Braces evaluate left to right, which fixes the draws as x, y, z. They are made even for
        // a zero box.
        const Vector3 offset{EffectRandom::Range(-0.5f, 0.5f) * spawnBox.x,
                             EffectRandom::Range(-0.5f, 0.5f) * spawnBox.y,
                             EffectRandom::Range(-0.5f, 0.5f) * spawnBox.z};
        p.position = t.TransformPoint(offset);
        p.velocity = StartVelocity();
        // Simulate divides the age by the lifetime, so it must stay above zero.
        p.lifetime = std::max(Pick(lifetime), 1e-3f);
        p.startSize = p.size = Pick(startSize);
        p.color = startColor;
        p.serial = spawned_++;
        particles_.push_back(p);
    }
}

}  // namespace pw
