// The break-apart effects: the debris that stops and goes, the drift and
// fade that ends only its own effect, the fade that stays at zero, and the
// resize that never compounds.

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/destroy_rubble.hpp"
#include "scenery/effect_root.hpp"
#include "scenery/fire_fade.hpp"
#include "scenery/move.hpp"
#include "scenery/scale.hpp"
#include "support/log_capture.hpp"

namespace {

constexpr double kFrame = 0.02;  // 50 frames a second

void Frames(pw::World& world, int n) {
    for (int i = 0; i < n; ++i)
        world.Frame(kFrame);
}

// Without a parent the emitter gets a root object of its own, which outlives the removal of any
// other object in the test.
pw::Ref<pw::ParticleEmitter> Emitter(pw::World& world, const char* name,
                                     const pw::Ref<pw::SceneObject>& parent = {}) {
    return world.CreateObject(name, parent)->AddComponent<pw::ParticleEmitter>();
}

TEST(DestroyRubble, StopsTheFirstEmitterThenRemovesTheObjectWithTheSecondSwitchedOff) {
    pwtest::LogCapture log;
    pw::World world;
    auto rubble = world.CreateObject("Rubble");
    auto first = Emitter(world, "a", rubble);
    // Emitters outside the object, so they can be looked at after it goes.
    auto second = Emitter(world, "b");
    auto third = Emitter(world, "c");
    auto destroy = rubble->AddComponent<DestroyRubble>();
    destroy->time = 0.0f;
    // The list position decides an emitter's part: the first is stopped early, the second is
    // switched off at the removal and the third is left running.
    destroy->particleEmitters = {first, second, third};
    Frames(world, 1);  // start-up
    EXPECT_TRUE(first->emission());
    Frames(world, 1);  // the first frame after it
    EXPECT_FALSE(first->emission());
    // Three seconds later (150 frames) it is gone, the second switched off
    // in that same step and the third never.
    int frames = 0;
    // The reference turns false when the object is destroyed. The limit of 400 frames ends the
    // loop if that never happens.
    while (rubble && frames < 400) {
        // Asked before each frame, so the second emitter has to stay on right up to the frame that
        // removes the object.
        EXPECT_TRUE(second->emission());
        Frames(world, 1);
        ++frames;
    }
    // 3 s / 0.02 s = 150 frames, with one either way for rounding in the summed frame times.
    EXPECT_NEAR(frames, 150, 1);
    EXPECT_FALSE(second->emission());
    EXPECT_TRUE(third->emission());
}

TEST(DestroyRubble, WithoutEmittersTheObjectStaysAndOneLineSaysSo) {
    pwtest::LogCapture log;
    pw::World world;
    auto rubble = world.CreateObject("Rubble");
    rubble->AddComponent<DestroyRubble>();
    // Six seconds, twice the delay after which an object with emitters is removed.
    Frames(world, 300);
    EXPECT_TRUE(rubble);
    EXPECT_TRUE(log.contains("has no emitters"));
}

// A drifting smoke effect: smoke and stem hang under copy, copy hangs under group, and goal stands
// apart. That lets a test tell the removal of the effect from that of its surroundings. The world
// is declared first because the initialisers below it create objects in it, and so it is also
// destroyed last.
struct Effect {
    pw::World world;
    pw::Ref<pw::SceneObject> group = world.CreateObject("Group");  // what the effect sits in
    pw::Ref<pw::SceneObject> copy = world.CreateObject("FX", group);
    pw::Ref<pw::SceneObject> smoke = world.CreateObject("Smoke", copy);
    pw::Ref<pw::SceneObject> goal = world.CreateObject("Goal");
    pw::Ref<pw::ParticleEmitter> own;
    pw::Ref<pw::ParticleEmitter> stem;
    pw::Ref<Move> move;

    explicit Effect(float ownAlpha, float stemAlpha = 1.0f) {
        // The components are added and filled in while the scope is open, so Move has its target
        // and stem before the first frame.
        pw::World::BuildScope build(world);
        copy->AddComponent<EffectRoot>();
        own = smoke->AddComponent<pw::ParticleEmitter>();
        own->materialTints = {pw::Color::white().WithAlpha(ownAlpha)};
        stem = Emitter(world, "Stem", copy);
        stem->materialTints = {pw::Color::white().WithAlpha(stemAlpha)};
        goal->transform().SetPosition({10, 0, 0});
        move = smoke->AddComponent<Move>();
        move->target = goal;
        move->smokeStem = stem;
    }
    // Gives -1 when the emitter is gone or has no first tint, so neither can be mistaken for a
    // tint faded to 0.
    float Alpha(const pw::Ref<pw::ParticleEmitter>& e) const {
        pw::Color c;
        return e && e->GetTint(0, c) ? c.a : -1.0f;
    }
};

TEST(Move, CoversItsSpeedTimesTheFrameOfTheRemainingDistanceEachFrame) {
    // Speed 2 over a 0.02 s frame covers 0.04 of what remains: 0.04 * 10 = 0.4, then 0.04 * 9.6 =
    // 0.384, which makes 0.784. Each step is shorter than the last.
    Effect fx(1.0f);
    fx.move->speed = 2.0f;
    Frames(fx.world, 1);
    EXPECT_NEAR(fx.smoke->transform().position().x, 0.4f, 1e-5f);  // 4 % of 10
    Frames(fx.world, 1);
    EXPECT_NEAR(fx.smoke->transform().position().x, 0.4f + 0.04f * 9.6f, 1e-4f);
    // A fraction above one is taken as one: it lands on the target.
    fx.move->speed = 500.0f;
    // 500 * 0.02 is 10, which has to be capped at 1. Uncapped, the smoke would fly ten times the
    // remaining 9.2 units and far past the goal.
    Frames(fx.world, 1);
    EXPECT_NEAR(fx.smoke->transform().position().x, 10.0f, 1e-4f);
}

TEST(Move, FadesBothTintsToZeroAndRemovesOnlyItsOwnEffect) {
    // At 0.02 a frame the smoke goes 0.07, 0.05, 0.03, 0.01 and would reach -0.01 on the fifth
    // step, the stem already on its third. The checks in the loop demand that neither is ever seen
    // below 0.
    Effect fx(0.09f, 0.05f);       // not a whole number of steps: it goes past 0
    fx.move->destroySpeed = 1.0f;  // 0.02 a frame
    fx.move->destroySpeedStem = 1.0f;
    int frames = 0;
    while (fx.copy && frames < 100) {
        EXPECT_GE(fx.Alpha(fx.stem), 0.0f);
        EXPECT_GE(fx.Alpha(fx.own), 0.0f);
        Frames(fx.world, 1);
        ++frames;
    }
    EXPECT_FALSE(fx.copy) << "the effect's own copy is removed";
    // Five steps are enough for the longer fade, so ten frames leave some slack for start-up and
    // removal.
    EXPECT_LE(frames, 10);
    EXPECT_TRUE(fx.group) << "what the effect sat in stays";
    EXPECT_TRUE(fx.goal);
}

TEST(Move, AnAlphaThatStartsAtZeroIsNeverLoweredAndTheEffectStays) {
    Effect fx(0.0f);
    fx.move->destroySpeed = 1.0f;
    // A hundred frames at 0.02 would use up even a full alpha of 1. The effect staying shows that
    // an alpha of zero doesn't trigger the removal by itself.
    Frames(fx.world, 100);
    EXPECT_EQ(fx.Alpha(fx.own), 0.0f);
    EXPECT_TRUE(fx.copy);
}

TEST(FireFade, FadesTheSecondMaterialAfterItsDelayAndStopsAtZero) {
    pw::World world;
    auto fire = world.CreateObject("Fire");
    pw::Ref<pw::ParticleEmitter> emitter;
    pw::Ref<FireFade> fade;
    {
        pw::World::BuildScope build(world);
        emitter = fire->AddComponent<pw::ParticleEmitter>();
        emitter->materialTints = {pw::Color::white(), pw::Color::white().WithAlpha(0.5f)};
        fade = fire->AddComponent<FireFade>();
        fade->smokeDestroyTime = 1.0f;
        fade->destroySpeed = 1.0f;
    }
    // 50 frames make exactly the one-second delay, so the second tint must still be untouched.
    Frames(world, 50);
    pw::Color tint;
    ASSERT_TRUE(emitter->GetTint(1, tint));
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    // Fading 0.5 at 0.02 a frame takes about 25 frames. The rest of the 200 show that the alpha
    // stays at zero, which is why it is compared exactly.
    Frames(world, 200);
    ASSERT_TRUE(emitter->GetTint(1, tint));
    EXPECT_EQ(tint.a, 0.0f);
    ASSERT_TRUE(emitter->GetTint(0, tint));
    EXPECT_EQ(tint.a, 1.0f) << "the first material is not faded";
    EXPECT_TRUE(fire) << "it never removes anything";
}

TEST(FireFade, AnEmitterWithoutASecondMaterialIsLeftAloneWithOneLine) {
    pwtest::LogCapture log;
    pw::World world;
    auto fire = world.CreateObject("Fire");
    fire->AddComponent<pw::ParticleEmitter>()->materialTints = {pw::Color::white()};
    // With no delay the fade is due at once, so over 20 frames a message written per frame would
    // show up as more than one line.
    fire->AddComponent<FireFade>()->smokeDestroyTime = 0.0f;
    Frames(world, 20);
    int lines = 0;
    for (const auto& line : log.lines())
        lines += line.text.find("second material") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// The values in force at the capture are the base for later calls. Two calls at scale 2 turn a
// size of 0.1 into 0.2, where compounding would give 0.4. Going back to scale 1 restores the
// originals exactly.
TEST(Scale, ScalesTheCapturedValuesSoRepeatedCallsDoNotCompound) {
    pw::World world;
    auto fx = world.CreateObject("FX");
    auto e = Emitter(world, "Sparks", fx);
    e->startSize = {0.1f, 0.3f};
    e->worldVelocity = {0, 2, 0};
    e->localVelocity = {1, 0, 0};
    e->randomVelocity = {0.5f, 0.5f, 0.5f};
    // An uneven scale, so the test sees that the axes are multiplied one by one: (1, 2, 1) becomes
    // (2, 4, 2).
    e->transform().SetLocalScale({1, 2, 1});
    auto scale = fx->AddComponent<Scale>();
    scale->particleEmitters = {e, {}};  // a missing entry is skipped
    scale->scale = 2.0f;
    scale->UpdateScale();
    scale->UpdateScale();
    EXPECT_FLOAT_EQ(e->startSize.min, 0.2f);
    EXPECT_FLOAT_EQ(e->startSize.max, 0.6f);
    EXPECT_EQ(e->worldVelocity, (pw::Vector3{0, 4, 0}));
    EXPECT_EQ(e->localVelocity, (pw::Vector3{2, 0, 0}));
    EXPECT_EQ(e->randomVelocity, (pw::Vector3{1, 1, 1}));
    EXPECT_EQ(e->transform().localScale(), (pw::Vector3{2, 4, 2}));
    scale->scale = 1.0f;
    // An emitter added after the capture is left alone, not read past the end.
    auto late = Emitter(world, "Late", fx);
    // This is the third entry, while the capture was made with two, so there is no stored value to
    // scale it from.
    scale->particleEmitters.push_back(late);
    scale->UpdateScale();
    EXPECT_FLOAT_EQ(e->startSize.max, 0.3f);
    EXPECT_EQ(e->transform().localScale(), (pw::Vector3{1, 2, 1}));
    EXPECT_EQ(late->transform().localScale(), pw::Vector3::one());
}

}  // namespace
