// Whole flights in the range's real physics: a side-view pull aimed at a
// chosen point of the board, the pole, over the board into the dead zone or
// short onto the ground, and what each flight reports; the first-person
// launch with the camera following; the stone drawn moving evenly between
// physics steps; a reload of the range; and a replayed
// drag that must come out the same twice.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "audio/sound_controller.hpp"
#include "match/game_controller.hpp"
#include "persistence/io.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "range_fixture.hpp"

namespace {

using slingtest::FlightTest;
using slingtest::kBoardFront;
using slingtest::kFullPull;
using slingtest::Near;

// ---- Hits -----------------------------------------------------------------------

struct RingCase {
    const char* name;
    int ring;
    float side;  // +1 above the centre, -1 below
    float vx;    // horizontal launch speed; 0 for the full pull of 45
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

const RingCase kRings[] = {
    {"Ten", 10, 1.0f, -30.0f},          {"SevenBelowTheCentre", 7, -1.0f, -30.0f},
    {"Three", 3, 1.0f, -38.0f},         {"OneLowAndSlow", 1, -1.0f, -24.0f},
    {"FullPullAtEight", 8, 1.0f, 0.0f},
};

class RingHit : public FlightTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingHit, ScoresTheRingWhereTheStoneStopsOnTheBoard) {
    const RingCase& c = GetParam();
    // The middle of the ring's band.
    const float radius = scenes::kRingWidth * (10.5f - static_cast<float>(c.ring));
    AimThrough(kBoardFront, scenes::kBoardCentreY + c.side * radius, c.vx);
    Launch();
    if (c.vx == 0.0f) {
        EXPECT_NEAR(shooter().power, kFullPull, 1e-3f);
    }
    ASSERT_TRUE(Fly());

    EXPECT_EQ(events.throws, 1);
    EXPECT_EQ(events.hits, 1);
    EXPECT_EQ(events.fails, 0);
    EXPECT_EQ(events.lastScore, c.ring);
    EXPECT_TRUE(log.contains("flight 1: hit " + std::to_string(c.ring) + " at ("));

    // Stopped on the board, not behind it, and inside the ring it scored
    // (give or take the stone's contact radius).
    EXPECT_GT(stopped.x, scenes::kBoardX - 0.05f);
    EXPECT_LT(stopped.x, kBoardFront + 0.01f);
    EXPECT_NEAR(stopped.z, scenes::kBoardZ, 1e-3f);
    EXPECT_TRUE(Near(atEvent, stopped, 1e-4f));
    const float r = BoardRadius(atEvent);
    const float inner = scenes::kRingWidth * static_cast<float>(10 - c.ring);
    EXPECT_GE(r, inner - scenes::kStoneHitRadius);
    EXPECT_LE(r, inner + scenes::kRingWidth + scenes::kStoneHitRadius);
    EXPECT_TRUE(kinematicAfterFrame);
    // Out of play until the range loads it again.
    EXPECT_FALSE(stoneActiveAfterFrame);
    EXPECT_EQ(log.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Flight, RingHit, ::testing::ValuesIn(kRings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Misses -----------------------------------------------------------------------

struct MissCase {
    const char* name;
    pw::Vector2 aim;  // a point of the path, in the plane of flight
    float vx;
    bool missedSound;
    bool keepsFalling;  // dynamic after the miss (else stopped at the contact)
    bool failsAtRest;   // the miss comes only once the stopped stone rests
    pw::Vector2 at;     // where the stone is at the miss, within `within`
    float within;
};

void PrintTo(const MissCase& c, std::ostream* os) {
    *os << c.name;
}

const MissCase kMisses[] = {
    {"Pole",
     {scenes::kBoardX + 0.25f + scenes::kStoneHitRadius, 1.5f},
     -30.0f,
     true,
     false,
     false,
     {scenes::kBoardX + 0.25f + scenes::kStoneHitRadius, 1.5f},
     0.05f},
    // Over the board, on into the dead zone that starts at x -20.
    {"DeadZone", {kBoardFront, 12.0f}, -40.0f, true, true, false, {-20.5f, 10.0f}, 1.5f},
    // The stone comes to rest on the grass: its centre one drawn radius up.
    {"Ground",
     {25.0f, scenes::kStoneRadius},
     -20.0f,
     false,
     false,
     true,
     {25.0f, scenes::kStoneRadius},
     0.05f},
};

class Miss : public FlightTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(Miss, EndsTheFlightWithOneFail) {
    const MissCase& c = GetParam();
    AimThrough(c.aim.x, c.aim.y, c.vx);
    Launch();
    ASSERT_TRUE(Fly());
    EXPECT_EQ(events.throws, 1);
    EXPECT_EQ(events.hits, 0);
    EXPECT_EQ(events.fails, 1);
    EXPECT_TRUE(log.contains("flight 1: miss at ("));
    EXPECT_EQ(missedSoundPlayed, c.missedSound);
    EXPECT_EQ(kinematicAfterFrame, !c.keepsFalling);
    // Out of play at its next frame step: the same frame for a contact, the
    // one after for the rest check (which runs in that step).
    EXPECT_EQ(stoneActiveAfterFrame, c.failsAtRest);
    EXPECT_FALSE(stoneActiveNextFrame);
    // A stop on the ground is no miss yet; the rest is.
    EXPECT_EQ(contactFrame >= 0 && outcomeFrame > contactFrame, c.failsAtRest);
    EXPECT_NEAR(atEvent.x, c.at.x, c.within);
    EXPECT_NEAR(atEvent.y, c.at.y, c.within);
    EXPECT_EQ(log.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Flight, Miss, ::testing::ValuesIn(kMisses),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One outcome, one sound ---------------------------------------------------------

// Counts what the silent device is asked to start, clip by clip.
class CountingBackend : public pw::NullAudioBackend {
  public:
    CountingBackend() : pw::NullAudioBackend(pw::AudioSystem::kVoices) {}
    void Start(int slot, const pw::ClipRef& clip, float gain, float pitch, bool loop) override {
        if (clip) ++starts[clip.get()];
        pw::NullAudioBackend::Start(slot, clip, gain, pitch, loop);
    }
    std::map<const pw::AudioClip*, int> starts;
};

struct ContactCase {
    const char* name;
    std::vector<const char*> touched;  // in order, in one step
    int hits, fails, targetSounds;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactOrder : public FlightTest, public ::testing::WithParamInterface<ContactCase> {};

// Contacts arrive one by one, several in a step when the stone crosses the
// stacked ring discs: the first that ends the flight decides it, and the
// sound of hitting the target plays once for the hit, not once per disc.
TEST_P(ContactOrder, TheFirstContactDecidesAndSoundsOnce) {
    const ContactCase& c = GetParam();
    auto backend = std::make_unique<CountingBackend>();
    CountingBackend* device = backend.get();
    world->SetService(std::make_shared<pw::AudioSystem>(std::move(backend)));
    AimThrough(kBoardFront, scenes::kBoardCentreY, -30.0f);
    Launch();
    pw::SceneObject& flying = stone();
    for (const char* name : c.touched) {
        pw::Ref<pw::SceneObject> other = world->Find(name);
        ASSERT_TRUE(other) << name;
        world->DispatchTriggerBegin(flying, *other);
    }
    Frame();
    EXPECT_EQ(events.hits, c.hits) << c.name;
    EXPECT_EQ(events.fails, c.fails) << c.name;
    EXPECT_EQ(device->starts[SoundController::data->arrowHitTarget.get()], c.targetSounds)
        << c.name;
}

const ContactCase kContacts[] = {
    {"ThreeDiscsOneHit", {"10", "9", "8"}, 1, 0, 1},
    // The flight failed on the pole: the board's knock still sounds, no hit counts.
    {"PoleThenRing", {"Pole", "7"}, 0, 1, 1},
    {"RingThenPole", {"6", "Pole"}, 1, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Flight, ContactOrder, ::testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The aim tells the truth ------------------------------------------------------------

struct PreviewCase {
    const char* name;
    pw::Vector2 aim;  // a point of the path, in the plane of flight
    float vx;         // horizontal launch speed; 0 for the full pull
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewMatchesFlight : public FlightTest,
                             public ::testing::WithParamInterface<PreviewCase> {};

// The dotted path shown while pulling and the stone's real flight after the
// release agree to within what the physics' semi-implicit step gives away:
// the flight drops a further g * dt * t / 2 below the drawn parabola (5 cm
// at the last dot, half a second out). Beyond that known drop they must
// agree to a centimetre, so a change to either that makes the aim lie (a
// speed, a gravity, a start point) fails here.
TEST_P(PreviewMatchesFlight, EveryDotLiesOnTheFlownPath) {
    constexpr float kAllowed = 0.01f;  // metres, beyond the integrator's drop
    const PreviewCase& c = GetParam();
    const float g = physics().gravity().magnitude();
    shooter().isAimExtended = true;
    AimThrough(c.aim.x, c.aim.y, c.vx);
    Frames(12);
    struct Dot {
        float t;  // seconds after the release
        pw::Vector3 at;
    };
    std::vector<Dot> dots;
    const auto& points = shooter().TrajectoryPoints;
    for (std::size_t i = 2; i < points.size(); ++i) {
        dots.push_back({0.05f * static_cast<float>(i + 1), points[i]->transform().position()});
    }
    ASSERT_FALSE(dots.empty());
    // The stone's flight: its stepped poses against the scaled time of the
    // step that made each (1.5 steps a frame in the side view).
    struct Sample {
        double t;
        pw::Vector2 at;
    };
    auto lastStep = [&] {
        return world->time().time - world->time().physicsStepFraction * pw::Time::kFixedDeltaTime;
    };
    auto plane = [](pw::Vector3 p) { return pw::Vector2{p.x, p.y}; };
    const pw::Vector3 released = stone().transform().position();
    Launch();
    pw::Ref<pw::SceneObject> flying = shooter().currentArrow;
    const double start = lastStep();
    std::vector<Sample> path{{0.0, plane(released)}};
    while (events.outcomes() == 0 && path.back().t <= dots.back().t) {
        Frame();
        path.push_back({lastStep() - start, plane(flying->transform().position())});
    }
    // The dots are drawn in the plane of the view; the stone flies in a
    // plane parallel to it, which the side view's projection does not show.
    // A flight that ended has its last sample at the contact, off the path.
    const std::size_t usable = events.outcomes() > 0 ? path.size() - 1 : path.size();
    float worst = 0.0f, rawWorst = 0.0f;
    int compared = 0;
    for (const Dot& d : dots) {
        std::size_t k = 1;
        while (k < usable && path[k].t < d.t)
            ++k;
        if (k >= usable) break;
        const Sample& a = path[k - 1];
        const Sample& b = path[k];
        const float f = static_cast<float>((d.t - a.t) / (b.t - a.t));
        const pw::Vector2 flown = pw::Vector2::Lerp(a.at, b.at, f);
        const pw::Vector2 drop{0.0f, -0.5f * g * pw::Time::kFixedDeltaTime * d.t};
        worst = std::max(worst, (flown - (plane(d.at) + drop)).magnitude());
        rawWorst = std::max(rawWorst, (flown - plane(d.at)).magnitude());
        ++compared;
    }
    EXPECT_GE(compared, 5) << "too short a flight to compare";
    EXPECT_LT(worst, kAllowed) << c.name;
    std::printf("%s: dots within %.3f m of the flight, %.3f m beyond the step's drop\n", c.name,
                rawWorst, worst);
}

const PreviewCase kPreviews[] = {
    {"FullPullAtTheBoard", {kBoardFront, scenes::kBoardCentreY}, 0.0f},
    {"SlowLob", {20.0f, 6.0f}, -12.0f},
    {"FlatAndFast", {kBoardFront, scenes::kBoardCentreY - 0.5f}, -40.0f},
};
INSTANTIATE_TEST_SUITE_P(Aim, PreviewMatchesFlight, ::testing::ValuesIn(kPreviews),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- First-person view -------------------------------------------------------------

TEST_F(FlightTest, FirstPersonLaunchFliesAlongTheRigAndTheCameraFollows) {
    ASSERT_TRUE(match().fpvMode);
    Press(0.5f, 0.5f);
    Frames(24);
    const pw::Quaternion seated = camera().transform().rotation();
    EXPECT_EQ(camera().gameObject().parent(), shooter().Bow);
    Release(0.5f, 0.5f);
    ASSERT_TRUE(shooter().isArrowShooted);
    EXPECT_FALSE(camera().gameObject().parent());

    // Straight ahead of the unturned rig (towards -x) at the full pull.
    Frame();
    EXPECT_TRUE(Near(stoneBody().velocity(), {-kFullPull, -9.81f * 0.02f, 0.0f}, 0.01f));
    for (int i = 0; i < 20; ++i) {
        Frame();
        // It follows the stone as drawn, so the stone stands still in the picture.
        EXPECT_TRUE(Near(camera().transform().position(),
                         stone().transform().drawnPosition() + pw::Vector3{2.5f, 0.5f, 0.0f},
                         1e-4f));
        EXPECT_LT(pw::Quaternion::Angle(camera().transform().rotation(), seated), 0.01f);
    }
    ASSERT_TRUE(Fly());
    EXPECT_EQ(events.throws, 1);
    EXPECT_EQ(events.outcomes(), 1);
    // The next stone re-seats the camera on the rig.
    EXPECT_EQ(camera().gameObject().parent(), shooter().Bow);
    EXPECT_FALSE(shooter().isArrowShooted);
}

TEST_F(FlightTest, AStoneStillForAMomentKeepsItsHeading) {
    // Straight ahead of the first-person rig: heading -x, so yaw 270.
    Press(0.5f, 0.5f);
    Frames(24);
    Release(0.5f, 0.5f);
    Frames(3);
    const pw::Vector3 before = stone().transform().eulerAngles();
    ASSERT_NEAR(before.y, 270.0f, 1.0f);
    // A standstill for one step (the top of a vertical throw, a bounce):
    // there is no direction to turn to, so it keeps the one it had.
    stoneBody().SetVelocity({});
    stoneBody().SetAngularVelocity({});
    Frame();
    const pw::Vector3 after = stone().transform().eulerAngles();
    EXPECT_NEAR(after.y, before.y, 0.5f);
    EXPECT_NEAR(after.x, before.x, 0.5f);
}

// ---- Smooth motion -------------------------------------------------------------------

TEST_F(FlightTest, AStoneInFlightIsDrawnAdvancingEvenlyAtEveryRenderedFrame) {
    // 120 rendered frames a second over 50 physics steps: the stepped pose
    // moves in two frames out of five and stands still in the others; the
    // drawn pose, and the camera that follows it, must move the same each frame.
    constexpr double kRenderedFrame = 1.0 / 120.0;
    Press(0.5f, 0.5f);
    Frames(24);
    Release(0.5f, 0.5f);
    ASSERT_TRUE(shooter().isArrowShooted);
    Frame();
    std::vector<float> drawnSteps, cameraSteps;
    pw::Vector3 drawn = stone().transform().drawnPosition();
    pw::Vector3 seen = camera().transform().position();
    for (int i = 0; i < 30; ++i) {
        world->Frame(kRenderedFrame);
        ASSERT_EQ(events.outcomes(), 0) << "the flight ended at frame " << i;
        const pw::Vector3 nowDrawn = stone().transform().drawnPosition();
        const pw::Vector3 nowSeen = camera().transform().position();
        drawnSteps.push_back((nowDrawn - drawn).magnitude());
        cameraSteps.push_back((nowSeen - seen).magnitude());
        drawn = nowDrawn;
        seen = nowSeen;
    }
    auto spreadOverMean = [](const std::vector<float>& steps) {
        const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
        float sum = 0.0f;
        for (const float s : steps)
            sum += s;
        return (*hi - *lo) / (sum / static_cast<float>(steps.size()));
    };
    EXPECT_LT(spreadOverMean(drawnSteps), 0.1f);
    EXPECT_LT(spreadOverMean(cameraSteps), 0.1f);
    // About the stone's speed: 45 m/s over a 120th of a second.
    EXPECT_NEAR(drawnSteps.back(), kFullPull * kRenderedFrame, 0.05f);
}

// ---- Scene lifetime -------------------------------------------------------------------

TEST_F(FlightTest, ReloadedRangeReportsEachFlightOnceAndLeavesNothingBehind) {
    const std::size_t hitHandlers = Arrow::OnHit.subscriberCount();
    world->LoadScene(scenes::kRange);
    Frames(3);
    EXPECT_EQ(Arrow::OnHit.subscriberCount(), hitHandlers);
    EXPECT_EQ(shooter().Arrows.size(), 1u);

    AimThrough(kBoardFront, scenes::kBoardCentreY, -30.0f);
    Launch();
    ASSERT_TRUE(Fly());
    EXPECT_EQ(events.throws, 1);
    EXPECT_EQ(events.hits, 1);
    int lines = 0;
    for (const auto& line : log.lines())
        lines += line.text.rfind("flight ", 0) == 0;
    EXPECT_EQ(lines, 1);

    // With the world gone the class-wide references read empty and the
    // range's handlers are gone too: its own and its camera's shake.
    world.reset();
    EXPECT_FALSE(GameController::data);
    EXPECT_FALSE(AdaptiveCamera::instance);
    EXPECT_FALSE(IO::data);
    EXPECT_EQ(Arrow::OnHit.subscriberCount(), hitHandlers - 2);
}

// ---- Replays -------------------------------------------------------------------------

TEST_F(FlightTest, ReplayedDragEndsTheSameWayTwice) {
    using T = pw::InputEvent::Type;
    const std::vector<pw::InputEvent> drag = {
        {0.10, T::Down, {0.50f, 0.50f}}, {0.30, T::Move, {0.53f, 0.54f}},
        {0.50, T::Move, {0.56f, 0.57f}}, {0.90, T::Up, {0.56f, 0.57f}},
        {3.50, T::Down, {0.40f, 0.50f}}, {3.70, T::Move, {0.45f, 0.56f}},
        {4.30, T::Up, {0.45f, 0.56f}}};
    auto run = [&] {
        log.clear();
        Start(scenes::kRange, drag);
        for (int i = 0; i < 400; ++i)
            Frame();
        std::vector<std::string> flights;
        for (const auto& line : log.lines()) {
            if (line.text.rfind("flight ", 0) == 0) flights.push_back(line.text);
        }
        return flights;
    };
    const std::vector<std::string> first = run();
    const std::vector<std::string> second = run();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
}

}  // namespace
