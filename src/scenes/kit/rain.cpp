#include "scenes/kit/rain.hpp"

#include "platform/render/particle_emitter.hpp"
#include "scenes/generated/textures.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {
namespace {

// The volume rain falls through: the field from the targets to behind the
// sling, and a little to each side of the plane of flight.
const pw::Vector3 kRainCentre{15, 32, 0};
const pw::Vector3 kRainBox{140, 2, 40};
constexpr float kDropsPerSecond = 1400.0f;

}  // namespace

pw::Ref<pw::SceneObject> BuildRain(pw::World& world) {
    auto rain = Node(world, "RainEffects", {}, {kRainCentre});
    auto drops = rain->AddComponent<pw::ParticleEmitter>();
    drops->rateOverTime = kDropsPerSecond;
    drops->maxParticles = 2600;
    drops->lifetime = {1.4f, 1.8f};
    drops->startSize = {0.35f, 0.55f};
    drops->endSizeFactor = 1.0f;
    drops->velocityMode = pw::ParticleEmitter::VelocityMode::World;
    drops->startVelocity = {-3.0f, -22.0f, 0.0f};
    drops->spawnBox = kRainBox;
    drops->startColor = pw::Color(0.78f, 0.84f, 0.95f, 0.55f);
    drops->endColor = pw::Color(0.78f, 0.84f, 0.95f, 0.35f);
    drops->texture = TextureOf(world, Picture::Raindrop);
    // The streak fills the picture's middle eighth: the rest is clear.
    drops->widthShare = 0.125f;
    // Drops die at the ground rather than fall on out of sight below it.
    drops->floorHeight = 0.0f;
    // A drop just before the eye stays a short streak, a tenth of the view
    // high, rather than a long blended bar across it.
    drops->maxScreenShare = 0.1f;
    rain->SetActive(false);
    return rain;
}

}  // namespace scenes
