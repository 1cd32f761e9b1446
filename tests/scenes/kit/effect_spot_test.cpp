// A feedback burst shows where what it tells of happened: a ring hit's
// burst on the board at the stone that hit, a break's coins on the object
// that broke, in either view, however the camera moved before.

#include <optional>
#include <string>
#include <vector>

#include "match/game_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/viewport_rect.hpp"
#include "scenery/destruction.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

// Switches the view on the first frame of a flight, so that the stone
// thrown in the side view hits the rings under the chase camera.
class SwitchInFlight : public pw::Component {
  public:
    pw::Ref<Shooter> shooter;

  protected:
    void OnFrame() override {
        Shooter* s = shooter.get();
        if (done_ || !s || !s->isArrowShooted) return;
        done_ = true;
        GameController::data->SwitchViewMode();
    }

  private:
    bool done_ = false;
};

class EffectSpotTest : public ArcadeTest {
  protected:
    // Level 1, its throws seen by the side camera, or by the chase camera
    // (the view switched on a flight's first frame) when `chase`.
    void StartLevelOne(bool chase) {
        StartLevel(1);
        if (chase) {
            auto switcher = world->CreateObject("Switcher")->AddComponent<SwitchInFlight>();
            switcher->shooter = world->FindComponent<Shooter>();
        }
    }
    const pw::SceneObject& RingTen() {
        for (const auto& o : world->objects()) {
            if (o->name() == "10" && o->IsDescendantOf(*arcade().Target)) return *o;
        }
        ADD_FAILURE() << "no ring 10";
        return *arcade().Target;
    }
    // Whether `at` shows inside `rect`, grown by `margin` of the view.
    bool ShowsIn(pw::Vector3 at, const std::optional<pw::ViewportRect>& rect, float margin) {
        if (!rect) return false;
        const pw::Vector3 v = lens().WorldToViewportPoint(at);
        const float x = v.x, y = 1.0f - v.y;
        return v.z > 0 && x >= rect->left - margin && x <= rect->right + margin &&
               y >= rect->top - margin && y <= rect->bottom + margin;
    }
};

TEST_F(EffectSpotTest, AHitsBurstShowsOnTheBoardAtTheStoneInEitherView) {
    for (bool chase : {false, true}) {
        SCOPED_TRACE(chase ? "first-person chase camera" : "side view");
        StartLevelOne(chase);
        // Read the moment the hit is told (the next stone is loaded by then):
        // the burst is on, where the stone touched the rings.
        bool seen = false;
        const auto token = Arrow::OnHit.Subscribe([&](int score, float) {
            ASSERT_EQ(score, 10);
            seen = true;
            const pw::SceneObject* burst = match().Perfect_Particles.get();
            ASSERT_TRUE(burst && burst->activeInHierarchy());
            EXPECT_EQ(match().fpvMode, chase);
            // On ring 10, the board's middle, at its face.
            const pw::Vector3 at = burst->transform().position();
            const pw::Vector3 ring = RingTen().transform().position();
            EXPECT_LT(std::abs(at.x - kBoardFront), 0.3f);
            EXPECT_LT(std::abs(at.y - ring.y), 2 * kRingWidth);
            EXPECT_LT(std::abs(at.z - ring.z), 2 * kRingWidth);
            EXPECT_TRUE(ShowsIn(at, RectOf(*arcade().Target, Meshes::All), 0.0f))
                << "the burst shows off the board";
        });
        ThrowAtRing(10);
        Arrow::OnHit.Unsubscribe(token);
        EXPECT_TRUE(seen);
        // Its particles went out there and stay there while the camera
        // goes back to the sling.
        const pw::ParticleEmitter& emitter =
            *match().Perfect_Particles->GetComponent<pw::ParticleEmitter>();
        const pw::Vector3 board = arcade().Target->transform().position();
        for (const auto& p : emitter.particles())
            EXPECT_LT(std::abs(p.position.x - board.x), 12.0f);
    }
}

// A miss raises dust where the stone ended: at the foot of the pole it
// struck, in either view; a hit raises none.
TEST_F(EffectSpotTest, AMissRaisesDustWhereTheStoneEnded) {
    for (bool chase : {false, true}) {
        SCOPED_TRACE(chase ? "first-person chase camera" : "side view");
        StartLevelOne(chase);
        const pw::SceneObject* found = nullptr;
        for (const auto& o : world->objects()) {
            if (o->name() == "Miss_Dust") found = o.get();
        }
        ASSERT_NE(found, nullptr);
        const pw::SceneObject& dust = *found;
        ThrowAtRing(9);
        EXPECT_FALSE(dust.activeInHierarchy()) << "after a hit";
        bool seen = false;
        const auto token = Arrow::OnFail.Subscribe([&] {
            seen = true;
            ASSERT_TRUE(dust.activeInHierarchy());
            // Where the throw was aimed: the pole's foot, 0.45 m before the
            // board's plane and 1.2 m up.
            const pw::Vector3 at = dust.transform().position();
            EXPECT_LT(std::abs(at.x - 0.45f), 1.0f);
            EXPECT_LT(std::abs(at.y - 1.2f), 1.0f);
            EXPECT_TRUE(ShowsIn(at, RectOf(*arcade().Pole, Meshes::All), 0.01f))
                << "the dust shows off the pole";
        });
        ThrowAtPole();
        Arrow::OnFail.Unsubscribe(token);
        EXPECT_TRUE(seen);
    }
}

// Each showing of a burst sends out its particles at once, none left from
// the last showing, however long the burst was hidden.
TEST_F(EffectSpotTest, EveryShowingBurstsAtOnce) {
    StartLevel(1);
    const pw::ParticleEmitter& emitter =
        *match().Perfect_Particles->GetComponent<pw::ParticleEmitter>();
    for (int hiddenFrames : {0, 1, 37, 200}) {
        SCOPED_TRACE("hidden for " + std::to_string(hiddenFrames) + " frames");
        Frames(hiddenFrames);
        match().Show_PerfectParticles();
        EXPECT_EQ(emitter.particleCount(), 0);
        Frame();
        EXPECT_GT(emitter.particleCount(), 20);
        // Hidden 2 s after the showing, its particles all gone by then.
        ASSERT_TRUE(RunUntil([&] { return !Active(match().Perfect_Particles); }, 150));
        Frames(5);
        match().Perfect_Particles->SetActive(true);
        EXPECT_EQ(emitter.particleCount(), 0) << "none held over";
        match().Perfect_Particles->SetActive(false);
    }
}

TEST_F(EffectSpotTest, ABreaksCoinsShowOnTheObjectThatBroke) {
    for (bool sideView : {false, true}) {
        SCOPED_TRACE(sideView ? "side view" : "first-person view");
        StartLevel(2);
        if (sideView) {
            ASSERT_TRUE(Press("SwitchViewMode"));
        }
        Frames(60);
        destruction* bottle = nullptr;
        for (const auto& o : world->objects()) {
            if (o->activeInHierarchy() && o->CompareTag(Arrow::kTagPickup))
                bottle = o->GetComponent<destruction>().get();
        }
        ASSERT_NE(bottle, nullptr);
        const auto before = RectOf(bottle->gameObject(), Meshes::All);
        const pw::Vector3 base = bottle->transform().position();
        bottle->Crushing();
        ASSERT_TRUE(RunUntil([&] { return Active(match().Coins_Particles); }, 60));
        const pw::Vector3 at = match().Coins_Particles->transform().position();
        // In the middle of the bottle (0.95 m tall, standing on its base).
        EXPECT_LT(std::abs(at.x - base.x), 0.3f);
        EXPECT_LT(std::abs(at.z - base.z), 0.3f);
        EXPECT_GT(at.y, base.y);
        EXPECT_LT(at.y, base.y + 1.0f);
        EXPECT_TRUE(ShowsIn(at, before, 0.005f)) << "the coins show off the bottle";
    }
}

}  // namespace
}  // namespace arcadetest
