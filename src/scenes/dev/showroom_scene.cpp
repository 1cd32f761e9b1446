/*
 * Fills one stage with samples of the renderer's features and one panel with interface widgets,
 * several of which act on the stage. BuildShowroom sets up camera and sky, then BuildStage creates
 * the meshes, sprites, particles and the animated box. BuildPanel creates the widgets with their
 * callbacks and hands back the two volume sliders, which BuildSoundController needs, so it has to
 * run after the panel. The callbacks live on after the build functions return and therefore hold
 * references or look objects up by name.
 */
#include "scenes/dev/showroom_scene.hpp"

#include <cmath>

#include "audio/sound_controller.hpp"
#include "platform/render/animation_clip.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/dev/turntable.hpp"
#include "scenes/generated/sound_bank.hpp"
#include "scenes/generated/textures.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/sound_rig.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes {
namespace {

// The clock and the bar on the panel run down and refill, to show both fills.
class FillCycler : public pw::Component {
  public:
    pw::Ref<pw::UiImage> clock;
    pw::Ref<pw::UiImage> bar;
    float seconds = 6.0f;

  protected:
    // The two fills mirror each other. With a cycle of 6 seconds, 1.5 seconds in gives f = 0.75:
    // the clock is three quarters full and the bar one quarter. At 6 seconds fmod wraps to 0, and
    // the clock jumps back to full while the bar empties.
    void OnFrame() override {
        elapsed_ += world().time().deltaTime;
        const float f = 1.0f - std::fmod(elapsed_, seconds) / seconds;
        if (auto* c = clock.get()) c->fillAmount = f;
        if (auto* b = bar.get()) b->fillAmount = 1.0f - f;
    }

  private:
    float elapsed_ = 0.0f;
};

// A row of the table in BuildStage, so that the simple shapes can share one loop. The name is a
// borrowed pointer and must point to text that outlives the row, such as a literal.
struct Piece {
    const char* name;
    std::shared_ptr<const pw::Mesh> mesh;
    pw::Color color;
    pw::Vector3 position;
};

void BuildStage(pw::World& world) {
    Prop(world, "Floor", {}, pw::MeshBuilder::Plane(60, 40), pw::Color::FromBytes(92, 140, 72),
         {{0, 0, 8}});
    // The centre piece first: a large red box right ahead of the camera.
    auto hero = Prop(world, "HeroBox", {}, pw::MeshBuilder::Box({2.2f, 2.2f, 2.2f}),
                     pw::Color::FromBytes(214, 58, 48), {{2.5f, 3.2f, 4}, {0, 30, 0}});
    // At 20 degrees per second a full turn takes 18 seconds; the small pieces below keep the
    // Turntable default of 30 and need 12.
    hero->AddComponent<Turntable>()->degreesPerSecond = {0, 20, 0};

    const Piece pieces[] = {
        {"Sphere",
         pw::MeshBuilder::Sphere(0.8f, 24),
         pw::Color::FromBytes(240, 200, 60),
         {-6, 1, 7}},
        {"Cylinder",
         pw::MeshBuilder::Cylinder(0.6f, 1.8f, 24),
         pw::Color::FromBytes(70, 150, 230),
         {-4, 1, 8}},
        {"Cone",
         pw::MeshBuilder::Cone(0.8f, 1.8f, 24),
         pw::Color::FromBytes(240, 130, 40),
         {4, 1, 8}},
        {"Capsule",
         pw::MeshBuilder::Capsule(0.5f, 2.0f, 16),
         pw::Color::FromBytes(160, 90, 200),
         {6, 1.2f, 7}},
        {"Disc",
         pw::MeshBuilder::Disc(0.9f, 32),
         pw::Color::FromBytes(250, 250, 245),
         {-8, 1.6f, 9}},
        {"Ring",
         pw::MeshBuilder::Ring(0.5f, 0.9f, 32),
         pw::Color::FromBytes(225, 50, 45),
         {8, 1.6f, 9}},
    };
    for (const Piece& p : pieces) {
        auto piece = Prop(world, p.name, {}, p.mesh, p.color, {p.position});
        piece->AddComponent<Turntable>();
    }
    // The alpha of 0.35 makes this the see-through sample among the stage's meshes.
    Prop(world, "Glass", {}, pw::MeshBuilder::Sphere(0.9f, 24), pw::Color(0.6f, 0.85f, 1.0f, 0.35f),
         {{-2, 3.9f, 3}});
    Prop(world, "Lamp", {}, pw::MeshBuilder::Sphere(0.35f, 16), pw::Color::FromBytes(255, 240, 170),
         {{2, 4.2f, 3}}, false);

    // Sprites overlapping in sorting order, each tinted.
    const pw::Color tints[] = {pw::Color::FromBytes(255, 90, 90),
                               pw::Color::FromBytes(90, 220, 120),
                               pw::Color::FromBytes(90, 140, 255)};
    for (int i = 0; i < 3; ++i) {
        // The sprites share z = 6 and are shifted by 0.5 and 0.3, so they overlap at equal depth
        // and sortingOrder has to settle which one is in front.
        auto sprite =
            Node(world, "Sprite" + std::to_string(i), {}, {{-7.0f + 0.5f * i, 4.2f + 0.3f * i, 6}});
        auto s = sprite->AddComponent<pw::SpriteRenderer>();
        s->texture = TextureOf(world, Picture::Dot);
        s->color = tints[i];
        s->sortingOrder = i;
        s->facesCamera = true;
    }

    // A band on three points.
    auto band = world.CreateObject("Band");
    auto line = band->AddComponent<pw::LineRenderer>();
    line->width = 0.08f;
    line->color = pw::Color::FromBytes(70, 44, 28);
    // The middle point hangs 0.6 lower and 0.5 closer to the camera than the ends, so the line
    // shows a bend in depth as well as in height.
    line->SetPositions({{5, 3.2f, 6}, {6.5f, 2.6f, 5.5f}, {8, 3.2f, 6}});

    // Particles: a fountain (world velocity), a turning jet (local), sparkles (random).
    auto fountain = Node(world, "Fountain", {}, {{-3, 0.1f, 10}});
    auto f = fountain->AddComponent<pw::ParticleEmitter>();
    // The start velocity is taken in world axes, so the particles leave straight up whatever the
    // object's rotation, and gravity brings them down again.
    f->velocityMode = pw::ParticleEmitter::VelocityMode::World;
    f->startVelocity = {0, 6, 0};
    f->gravityModifier = 1.0f;
    f->rateOverTime = 40;
    f->startSize = {0.1f, 0.25f};
    f->startColor = pw::Color::FromBytes(120, 190, 255);
    auto jet = Node(world, "Jet", {}, {{3, 2.5f, 10}});
    auto j = jet->AddComponent<pw::ParticleEmitter>();
    // The velocity follows the object's own z axis. The Turntable added below turns that axis by
    // 90 degrees per second, so the jet sweeps a full circle in 4 seconds.
    j->velocityMode = pw::ParticleEmitter::VelocityMode::Local;
    j->startVelocity = {0, 0, 3};
    j->rateOverTime = 30;
    j->startColor = pw::Color::FromBytes(255, 160, 60);
    jet->AddComponent<Turntable>()->degreesPerSecond = {0, 90, 0};
    auto sparkle = Node(world, "Sparkles", {}, {{0, 5.5f, 6}});
    auto s = sparkle->AddComponent<pw::ParticleEmitter>();
    s->velocityMode = pw::ParticleEmitter::VelocityMode::Sphere;
    // This mode picks the direction itself, so a range of speeds is given in place of a velocity
    // vector.
    s->startSpeed = {0.5f, 1.5f};
    s->rateOverTime = 25;
    s->texture = TextureOf(world, Picture::Dot);
    s->startColor = pw::Color::FromBytes(255, 250, 200);

    // An animated piece: bobbing and leaning on a named state.
    auto bobber = Prop(world, "Bobber", {}, pw::MeshBuilder::Box({0.7f, 0.7f, 0.7f}),
                       pw::Color::FromBytes(120, 220, 200), {{0, 0.8f, 9}});
    auto animator = bobber->AddComponent<pw::Animator>();
    pw::AnimationClip bob;
    using P = pw::AnimationClip::Property;
    // The keys are local positions, not offsets, so they repeat the x = 0 and z = 9 given to the
    // prop above; to move the piece, change both. It rises from 0.8 to 1.8 and ends where it
    // began, so a repeat has no jump.
    bob.tracks.push_back(
        {"", P::LocalPosition, {{0, {0, 0.8f, 9}}, {0.8f, {0, 1.8f, 9}}, {1.6f, {0, 0.8f, 9}}}});
    // Uses the same key times as the position track, so the lean reaches 15 degrees exactly at the
    // top of the bob.
    bob.tracks.push_back(
        {"", P::LocalEulerAngles, {{0, {0, 0, -15}}, {0.8f, {0, 0, 15}}, {1.6f, {0, 0, -15}}}});
    animator->AddState("Bob", bob);
    animator->defaultState = "Bob";
}

// The two slider references are outputs, filled here for the caller to pass on to the sound
// controller.
void BuildPanel(pw::World& world, UiKit& ui, pw::Ref<pw::Slider>& music,
                pw::Ref<pw::Slider>& effects) {
    auto canvas = ui.canvas();
    // The offset places the centre: 760 wide at x = 400 spans 20 to 780, which leaves a margin of
    // 20 at the screen's left edge. The controls panel keeps the same margin on the right.
    ui.Panel(canvas, "TitleBar", {{0.0f, 1.0f}, {760, 110}, {400, -75}});
    ui.Label(canvas, "Title", "Pellwick showroom", {{0.0f, 1.0f}, {720, 90}, {400, -75}}, 56,
             pw::TextAnchor::MiddleCenter);

    auto panel =
        ui.Panel(canvas, "Controls", {{1.0f, 0.5f}, {560, 900}, {-300, 0}})->gameObject().self();
    const SoundBank& bank = SoundBank::Shared();
    // Matched by position to the labels of the drop-down below: choosing "Glass", index 3, plays
    // "GlassBreak". An entry added, removed or moved in one list needs the same change in the
    // other.
    const std::vector<std::string> effectNames = {"BowString",  "ArrowShot1", "HitBullsEye",
                                                  "GlassBreak", "TvCrash",    "NewRecord"};
    auto choice = ui.Dropdown(panel, "EffectChoice",
                              {"Bow string", "Shot", "Bulls-eye", "Glass", "TV set", "Record"},
                              {{0.5f, 1.0f}, {460, 70}, {0, -70}});
    pw::Ref<pw::Dropdown> chosen = choice;
    // The names are copied into the callback because the local vector is gone by the time of a
    // click, while the bank is held by reference and has to outlive the button.
    ui.Button(panel, "PlayButton", "PLAY SOUND", {{0.5f, 1.0f}, {460, 90}, {0, -170}},
              [chosen, effectNames, &bank] {
                  auto* sound = SoundController::data.get();
                  // Looked up at the click, not captured, because the sound controller is built
                  // after this panel.
                  auto* d = chosen.get();
                  if (!sound || !d) return;
                  sound->PlaySound(bank.Get(effectNames[static_cast<std::size_t>(d->value())]));
              });
    ui.Label(panel, "MusicLabel", "Music", {{0.5f, 1.0f}, {460, 50}, {0, -250}}, 32,
             pw::TextAnchor::MiddleLeft);
    music = ui.Slider(panel, "MusicSlider", {{0.5f, 1.0f}, {420, 26}, {0, -295}}, 0, 1, 0.3f);
    ui.Label(panel, "EffectsLabel", "Effects", {{0.5f, 1.0f}, {460, 50}, {0, -345}}, 32,
             pw::TextAnchor::MiddleLeft);
    effects = ui.Slider(panel, "EffectsSlider", {{0.5f, 1.0f}, {420, 26}, {0, -390}}, 0, 1, 1.0f);

    // Starts off, in step with the clear preset that BuildShowroom applies first.
    auto storm =
        ui.Toggle(panel, "StormToggle", "Stormy sky", {{0.5f, 1.0f}, {460, 60}, {0, -460}}, false);
    // The world is captured by reference, so it must outlive the toggle.
    storm->onValueChanged.push_back([&world](bool on) {
        world.Service<pw::RenderSettings>().ApplyPreset(on ? pw::SkyKind::Stormy
                                                           : pw::SkyKind::Clear);
    });
    auto sparks = ui.Toggle(panel, "ParticlesToggle", "Particles",
                            {{0.5f, 1.0f}, {460, 60}, {0, -530}}, true);
    sparks->onValueChanged.push_back([&world](bool on) {
        // These names must match the nodes made in BuildStage; a name that is not found is
        // skipped, so a renamed emitter would silently stop obeying the toggle.
        for (const char* name : {"Fountain", "Jet", "Sparkles"}) {
            if (auto o = world.Find(name)) {
                if (auto e = o->GetComponent<pw::ParticleEmitter>()) e->SetEmission(on);
            }
        }
    });

    auto greeting =
        ui.Label(panel, "Greeting", "Hello, Player", {{0.5f, 1.0f}, {460, 50}, {0, -600}}, 32);
    auto name =
        ui.InputField(panel, "NameField", "Type a name", {{0.5f, 1.0f}, {460, 70}, {0, -660}});
    name->characterLimit = 16;
    pw::Ref<pw::Text> greet = greeting;
    // Clearing the field brings back "Player", the same text the label starts with.
    name->onValueChanged.push_back([greet](const std::string& text) {
        if (auto* g = greet.get())
            g->text = "Hello, " + (text.empty() ? std::string("Player") : text);
    });

    auto cycler = panel->AddComponent<FillCycler>();
    // Has the same rectangle as the clock and is created before it, so the faint disc shows where
    // the clock has run down. BarBack does the same for the bar.
    ui.Panel(panel, "ClockBack", {{0.25f, 0.0f}, {150, 150}, {0, 110}}, pw::Color(1, 1, 1, 0.15f))
        ->texture = TextureOf(world, Picture::Dot);
    cycler->clock =
        ui.Clock(panel, "Clock", {{0.25f, 0.0f}, {150, 150}, {0, 110}}, palette::kButton);
    ui.Panel(panel, "BarBack", {{0.7f, 0.0f}, {220, 40}, {0, 110}}, palette::kTrack);
    cycler->bar = ui.Bar(panel, "Bar", {{0.7f, 0.0f}, {220, 40}, {0, 110}}, palette::kFill);
}

}  // namespace

void BuildShowroom(pw::World& world) {
    AddPersistentObjects(world);
    world.Service<pw::RenderSettings>().ApplyPreset(pw::SkyKind::Clear);
    // Shares x and y with HeroBox and stands 10 units in front of it, which puts the box near the
    // centre of the picture. Moving one calls for moving the other.
    auto camera = Node(world, "Main Camera", {}, {{2.5f, 3.2f, -6}, {6, 0, 0}});
    camera->SetTag(pw::Camera::kMainCameraTag);
    auto lens = camera->AddComponent<pw::Camera>();
    lens->fieldOfView = 60.0f;
    BuildStage(world);
    UiKit ui(world);
    // Empty until BuildPanel fills them.
    pw::Ref<pw::Slider> music, effects;
    BuildPanel(world, ui, music, effects);
    BuildSoundController(world, music, effects);
}

}  // namespace scenes
