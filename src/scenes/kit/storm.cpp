/*
 * Assembles the storm as a small tree: a storm node with the sound and the driving components, and
 * under it a flash node holding the sky flash and the bolt. Lightning and SkyDim both refer to
 * that one flash node, which starts inactive.
 */
#include "scenes/kit/storm.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/render/mesh_builder.hpp"
#include "scenery/lightning.hpp"
#include "scenery/sky_dim.hpp"
#include "scenery/sky_flash.hpp"
#include "scenes/generated/sound_bank.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {
namespace {

// The bolt stands far behind the targets, high in the sky, in world axes.
const pw::Vector3 kBoltBase{-150, 40, 30};
constexpr int kBoltSegments = 5;
constexpr float kBoltSegment = 14.0f;  // length of one zigzag, m
constexpr float kBoltWidth = 1.1f;
const pw::Color kBolt = pw::Color::FromBytes(235, 240, 255);

void AddBolt(pw::World& world, const pw::Ref<pw::SceneObject>& flash) {
    pw::Vector3 at = kBoltBase;
    for (int i = 0; i < kBoltSegments; ++i) {
        const float lean = i % 2 ? -28.0f : 24.0f;
        Prop(world, "Bolt" + std::to_string(i), flash,
             pw::MeshBuilder::Box({kBoltWidth, kBoltSegment, kBoltWidth}), kBolt,
             {at + pw::Vector3{0, kBoltSegment / 2, 0}, {0, 0, lean}}, /*lit=*/false);
        // The step of 12.6 m is about the height of a leaning 14 m piece (12.8 at 24 degrees, 12.4
        // at 28), so with the leans alternating, each piece starts near the end of the last. Bases
        // run 40, 52.6, 65.2 and so on.
        at.y += kBoltSegment * 0.9f;
        at.z += i % 2 ? 3.0f : -4.0f;
    }
}

}  // namespace

pw::Ref<pw::SceneObject> BuildStorm(pw::World& world, const pw::Ref<pw::SceneObject>& parent) {
    auto storm = Node(world, kStormName, parent);
    // Back to the world origin, whatever the parent's position, because the bolt's coordinates are
    // meant as world ones.
    storm->transform().SetPosition({});
    auto flash = Node(world, kFlashName, storm);
    flash->transform().SetPosition({});
    flash->AddComponent<SkyFlash>();
    AddBolt(world, flash);
    flash->SetActive(false);
    storm->AddComponent<pw::AudioSource>();
    auto lightning = storm->AddComponent<Lightning>();
    lightning->lightning = flash;
    storm->AddComponent<SkyDim>()->flash = flash;
    const SoundBank& bank = SoundBank::Shared();
    lightning->Thunder = {bank.Get("Thunder1"), bank.Get("Thunder2"), bank.Get("Thunder3")};
    return storm;
}

}  // namespace scenes
