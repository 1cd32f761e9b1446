// The real breakable objects in the Arcade scene: a stone breaks a bottle
// once (+10 once, one "Score maybe add", the flight a miss), the coin burst
// shows 0.5 s later and goes 2 s after that, the object goes after its
// `time`; a knock at exactly `strength` leaves it whole and damage breaks it
// on the third hit of 40; nothing pays under the start panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/game_controller.hpp"
#include "mode_scene_fixture.hpp"
#include "platform/core/component.hpp"
#include "platform/device/vibration.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/bullets_damage.hpp"
#include "scenery/destruction.hpp"
#include "scenes/arcade/scenery_groups.hpp"
#include "scenes/kit/breakables.hpp"

namespace {

using arcadetest::ArcadeTest;
using arcadetest::LevelOptions;

// Level 2: three bottles.
constexpr int kBottleLevel = 2;

class BreakablesTest : public ArcadeTest {
  protected:
    std::vector<pw::Ref<pw::SceneObject>> Breakables() const {
        return world->FindAllWithTag(Arrow::kTagPickup);
    }
    destruction& Parts(const pw::Ref<pw::SceneObject>& o) {
        return *o->GetComponent<destruction>();
    }
    void Seconds(double s) { Frames(static_cast<int>(s / arcadetest::kFrame + 0.5)); }
};

TEST_F(BreakablesTest, AStoneBreaksABottleOncePayingTenAndTheFlightIsAMiss) {
    StartLevel(kBottleLevel);
    auto bottles = Breakables();
    ASSERT_EQ(bottles.size(), 3u);
    const pw::Ref<pw::SceneObject> bottle = bottles[0];
    const pw::Vector3 at = bottle->transform().position();
    const float middle = scenes::kBottleHeight * 0.5f * scenes::arcade::kSceneryScale;
    const long buzzes = pw::Vibration::requests();
    ThrowThrough(at.x + scenes::kBottleRadius, at.y + middle);
    // Its flying pieces may knock a neighbour over hard enough to break it
    // too: each break pays once.
    int broken = 0;
    for (const auto& o : bottles)
        broken += o && Parts(o).broken();
    EXPECT_GE(broken, 1);
    EXPECT_EQ(arcade().score, 10 * broken);
    EXPECT_EQ(log.count("Score maybe add"), broken);
    int breakLines = 0;
    for (const auto& line : log.lines())
        breakLines +=
            line.level == pw::LogLevel::Outcome && line.text.rfind("break: +10, score ", 0) == 0;
    EXPECT_EQ(breakLines, broken);
    EXPECT_EQ(fails(), 1);
    EXPECT_EQ(hits(), 0);
    EXPECT_EQ(pw::Vibration::requests(), buzzes + broken);
    ASSERT_TRUE(bottle);
    EXPECT_TRUE(Parts(bottle).broken());
    EXPECT_FALSE(bottle->CompareTag(Arrow::kTagPickup));
    for (const auto& chunk : Parts(bottle).Chunks)
        EXPECT_TRUE(chunk->activeInHierarchy());
    EXPECT_FALSE(bottle->FindChild(scenes::kModelName)->activeSelf());
    // A second call (a chunk, another stone) pays nothing.
    const int score = arcade().score;
    Parts(bottle).Crushing();
    Frames(2);
    EXPECT_EQ(arcade().score, score);
    EXPECT_EQ(log.count("Score maybe add"), broken);
}

TEST_F(BreakablesTest, TheCoinBurstShowsHalfASecondAfterTheBreakForTwoSeconds) {
    StartLevel(kBottleLevel);
    auto bottle = Breakables()[0];
    Parts(bottle).time = 5.0f;  // past the burst, to see both apart
    Parts(bottle).Crushing();
    const auto& coins = match().Coins_Particles;
    EXPECT_EQ(arcade().score, 10);
    Seconds(0.46);
    EXPECT_FALSE(Active(coins));
    Seconds(0.08);
    EXPECT_TRUE(Active(coins));
    EXPECT_EQ(log.count("Particles"), 1);
    Seconds(1.9);
    EXPECT_TRUE(Active(coins));
    Seconds(0.1);
    EXPECT_FALSE(Active(coins));
    // And the object goes `time` seconds after the break.
    Seconds(Parts(bottle).time - 2.6);
    EXPECT_TRUE(bottle);
    Seconds(0.2);
    EXPECT_FALSE(bottle);
}

// A broken TV set smokes; the smoke fades out whole before it goes, and is
// never cut off while it can still be seen.
TEST_F(BreakablesTest, ATvSetsSmokeFadesOutBeforeItGoes) {
    StartLevel(4);  // three TV sets
    auto tv = Breakables()[0];
    ASSERT_EQ(tv->name(), scenes::kTvSetTemplate);
    Parts(tv).Crushing();
    pw::Ref<pw::SceneObject> smoke = tv->FindChild(std::string(scenes::kEffectName) + "/Smoke");
    ASSERT_TRUE(smoke && smoke->activeInHierarchy());
    // The most visible of the smoke's tints, frame by frame, while it lasts.
    float shown = 1.0f;
    int frames = 0;
    while (smoke && frames < 1000) {
        const auto* emitter = smoke->GetComponent<pw::ParticleEmitter>().get();
        ASSERT_TRUE(emitter);
        shown = 0.0f;
        for (int m = 0; m < emitter->materialCount(); ++m) {
            pw::Color tint;
            if (emitter->GetTint(m, tint)) shown = std::max(shown, tint.a);
        }
        Frame();
        ++frames;
    }
    EXPECT_FALSE(smoke) << "the smoke never went";
    EXPECT_GT(frames, 1.0f / arcadetest::kFrame) << "the smoke went within a second";
    EXPECT_LT(shown, 0.05f) << "the smoke was cut off after " << frames * arcadetest::kFrame
                            << " s at alpha " << shown;
}

struct Knock {
    const char* what;
    float speed;  // relative speed of the contact, m/s
    int damage;   // > 0: the other collider carries BulletsDamage
    int hits;     // contacts made
    bool breaks;
};

void PrintTo(const Knock& c, std::ostream* os) {
    *os << c.what;
}

class KnockTest : public BreakablesTest, public ::testing::WithParamInterface<Knock> {};

TEST_P(KnockTest, BreaksOnlyFasterThanItsStrengthOrWhenItsHealthIsGone) {
    const Knock& k = GetParam();
    StartLevel(kBottleLevel);
    auto bottle = Breakables()[0];
    auto other = world->CreateObject("Knocker");
    if (k.damage > 0) other->AddComponent<BulletsDamage>()->Damage = k.damage;
    for (int i = 0; i < k.hits; ++i)
        world->DispatchCollisionBegin(*bottle, {other.get(), k.speed});
    Frame();
    EXPECT_EQ(Parts(bottle).broken(), k.breaks) << k.what;
    EXPECT_EQ(arcade().score, k.breaks ? 10 : 0) << k.what;
}

const Knock kKnocks[] = {
    {"exactly strength", 5.0f, 0, 1, false},
    {"just faster", 5.01f, 0, 1, true},
    {"damage, two hits of 40", 50.0f, 40, 2, false},
    {"damage, three hits of 40", 50.0f, 40, 3, true},
};
INSTANTIATE_TEST_SUITE_P(Knocks, KnockTest, ::testing::ValuesIn(kKnocks));

TEST_F(BreakablesTest, UnderTheStartPanelNothingBreaksByItselfAndABreakPaysNothing) {
    LevelOptions options;
    options.skipHelp = false;
    StartLevel(kBottleLevel, options);
    Seconds(4.0);  // past the default self-break time
    for (const auto& o : Breakables())
        EXPECT_FALSE(Parts(o).broken());
    Parts(Breakables()[0]).Crushing();
    Frames(2);
    EXPECT_EQ(arcade().score, 0);
    EXPECT_EQ(log.count("Score maybe add"), 1);
}

}  // namespace
