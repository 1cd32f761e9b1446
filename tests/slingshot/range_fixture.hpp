#pragma once
// The test range, run headless: real physics, null renderer and audio, and a
// pointer driven frame by frame. Each test gets its own world, which goes
// away with the fixture, so the class-wide references (the match, the
// settings, the camera) read empty again before the next test.
// `FlightTest` adds aimed side-view launches and a record of how each flight
// ended.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "platform/input/input_event.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "scenes/dev/range_scene.hpp"
#include "scenes/kit/sling_rig.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"
#include "slingshot/side_view_aim.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

class GameController;

namespace slingtest {

inline constexpr double kFrame = 0.02;

// Counts every flight event raised while it lives.
class FlightEvents {
  public:
    FlightEvents() {
        throw_ = Arrow::OnThrow.Subscribe([this] { ++throws; });
        hit_ = Arrow::OnHit.Subscribe([this](int score, float) {
            ++hits;
            lastScore = score;
        });
        fail_ = Arrow::OnFail.Subscribe([this] { ++fails; });
    }
    ~FlightEvents() {
        Arrow::OnThrow.Unsubscribe(throw_);
        Arrow::OnHit.Unsubscribe(hit_);
        Arrow::OnFail.Unsubscribe(fail_);
    }
    FlightEvents(const FlightEvents&) = delete;
    FlightEvents& operator=(const FlightEvents&) = delete;

    int outcomes() const { return hits + fails; }

    int throws = 0;
    int hits = 0;
    int fails = 0;
    int lastScore = -1;

  private:
    pw::Event<>::Token throw_ = 0, fail_ = 0;
    pw::Event<int, float>::Token hit_ = 0;
};

// Float comparison of vectors, with the failing components in the message.
inline ::testing::AssertionResult Near(pw::Vector3 actual, pw::Vector3 expected, float tolerance) {
    const pw::Vector3 d = actual - expected;
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
           << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class RangeTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(SceneName()); }
    void TearDown() override { world.reset(); }

    // Loads `scene` in a fresh world and runs its first two frames (start-up,
    // then the first stone on the sling). With a script, its timed events
    // drive the pointer instead of the calls below.
    void Start(const char* scene, std::vector<pw::InputEvent> script = {}) {
        world.reset();
        pw::Random::Seed(7);
        world = std::make_unique<pw::World>();
        world->SetDataFolder(dir.path().string());
        scenes::RegisterScenes(*world);
        RegisterExtraScenes(*world);
        if (!script.empty()) {
            world->SetInputFeeder(
                [scripted = std::make_shared<pw::ScriptedInput>(std::move(script))](
                    double start, pw::Input& input) { scripted->Feed(start, input); });
        } else {
            world->SetInputFeeder([this](double, pw::Input& input) {
                for (const pw::InputEvent& e : queued_)
                    input.Apply(e);
                queued_.clear();
            });
        }
        ASSERT_TRUE(world->LoadSceneNow(scene));
        Frames(2);
    }
    // Tests with scenes of their own register them here and name theirs.
    virtual void RegisterExtraScenes(pw::World&) {}
    virtual const char* SceneName() const { return scenes::kRange; }

    void Frame() { world->Frame(frameSeconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // The pointer event is applied in the next frame, which is run.
    void Pointer(pw::InputEvent::Type type, float x, float y) {
        queued_.push_back({0.0, type, {x, y}});
        Frame();
    }
    void Press(float x, float y) { Pointer(pw::InputEvent::Type::Down, x, y); }
    void Move(float x, float y) { Pointer(pw::InputEvent::Type::Move, x, y); }
    void Release(float x, float y) { Pointer(pw::InputEvent::Type::Up, x, y); }
    // A press, `frames` frames held (the press frame included), then the release.
    void Hold(float x, float y, int frames) {
        Press(x, y);
        Frames(frames - 1);
        Release(x, y);
    }

    Shooter& shooter() { return *world->FindComponent<Shooter>(); }
    GameController& match();
    AdaptiveCamera& camera() { return *AdaptiveCamera::instance; }
    pw::Camera& lens() { return *camera().thisCamera; }
    pw::SceneObject& stone() { return *shooter().currentArrow; }
    pw::Rigidbody& stoneBody() { return *stone().GetComponent<pw::Rigidbody>(); }
    pw::PhysicsWorld& physics() { return world->Service<pw::PhysicsWorld>(); }

    // The side view, at the range's default time scale of that view.
    void ToThirdPerson();

    pwtest::TempDir dir;
    pwtest::LogCapture log;
    std::unique_ptr<pw::World> world;
    // The length of each frame the calls above run.
    double frameSeconds = kFrame;

  private:
    std::vector<pw::InputEvent> queued_;
};

inline constexpr float kFullPull = SideViewAim::kFullPull;
// Where a stone touching the board's front face has its centre: the ring
// discs are 0.1 thick around x 0.06 (the board faces +x).
inline constexpr float kBoardFront = scenes::kBoardX + 0.06f + 0.05f + scenes::kStoneHitRadius;

class FlightTest : public RangeTest {
  protected:
    void SetUp() override {
        RangeTest::SetUp();
        outcome_ = Arrow::OnHit.Subscribe([this](int, float) { AtOutcome(); });
        failToken_ = Arrow::OnFail.Subscribe([this] { AtOutcome(); });
    }
    void TearDown() override {
        Arrow::OnHit.Unsubscribe(outcome_);
        Arrow::OnFail.Unsubscribe(failToken_);
        RangeTest::TearDown();
    }

    // Pulls the loaded stone in the side view so that its path runs through
    // (x, y) of its plane, leaving with horizontal speed `vx` (towards -x),
    // or at the full pull when `vx` is 0. The pull stays held.
    void AimThrough(float x, float y, float vx) {
        ToThirdPerson();
        Press(0.5f, 0.5f);
        SideViewAim aim{x, y, vx};
        const float g = physics().gravity().magnitude();
        for (int i = 0; i < 10; ++i) {
            pointer_ = aim.Pointer(stone().transform().position(), g, scenes::kStoneMass);
            Move(pointer_.x, pointer_.y);
        }
    }

    void Launch() {
        Frames(12);
        Release(pointer_.x, pointer_.y);
        ASSERT_TRUE(shooter().isArrowShooted);
    }

    // Runs until the flight ends, noting the frame where a contact first
    // stopped the stone and what the end left behind, then two seconds more
    // (the next stone is loaded meanwhile); false if it never ends.
    bool Fly() {
        for (int i = 0; i < 400 && events.outcomes() == 0; ++i) {
            Frame();
            if (events.outcomes() == 0 && stoneBody().isKinematic() && contactFrame < 0)
                contactFrame = world->time().frameCount;
        }
        if (events.outcomes() == 0) return false;
        outcomeFrame = world->time().frameCount;
        stopped = flown_->transform().position();
        stoneActiveAfterFrame = flown_->activeSelf();
        kinematicAfterFrame = flown_->GetComponent<pw::Rigidbody>()->isKinematic();
        Frame();
        stoneActiveNextFrame = flown_->activeSelf();
        missedSoundPlayed =
            world->Find("MissedSound")->GetComponent<pw::AudioSource>()->isPlaying();
        Frames(100);
        return true;
    }

    // The stone's distance from the board's centre, across the board.
    float BoardRadius(pw::Vector3 p) const {
        return std::hypot(p.y - scenes::kBoardCentreY, p.z - scenes::kBoardZ);
    }

    FlightEvents events;
    pw::Vector3 atEvent{};
    bool kinematicAtEvent = false;
    bool missedSoundPlayed = false;
    pw::Vector3 stopped{};
    bool stoneActiveAfterFrame = true;
    bool stoneActiveNextFrame = true;
    bool kinematicAfterFrame = false;
    long contactFrame = -1;
    long outcomeFrame = -1;

  private:
    void AtOutcome() {
        flown_ = shooter().currentArrow;
        atEvent = flown_->transform().position();
        kinematicAtEvent = flown_->GetComponent<pw::Rigidbody>()->isKinematic();
    }

    pw::Vector2 pointer_{0.5f, 0.5f};
    pw::Ref<pw::SceneObject> flown_;
    pw::Event<int, float>::Token outcome_ = 0;
    pw::Event<>::Token failToken_ = 0;
};

}  // namespace slingtest
