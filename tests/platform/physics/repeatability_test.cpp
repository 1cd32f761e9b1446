// A scripted scene run twice with the fixed step: the same contact events in
// the same order, and the same final poses to the last bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "physics_scenery.hpp"

using pw::Quaternion;
using pw::Vector3;
using pwtest::ContactJournal;

namespace {

// Moves its kinematic body to and fro in every physics step.
class Paddle : public pw::Component {
  protected:
    // The position depends only on how many steps have run, so both runs see the same motion. It
    // sweeps x from 5.5 to 8.5, through the pile of boxes.
    void OnPhysicsStep() override {
        const float t = static_cast<float>(++steps_) * pw::Time::kFixedDeltaTime;
        transform().SetPosition({7.0f + 1.5f * std::sin(2.0f * t), 0.3f, 1.0f});
    }

  private:
    int steps_ = 0;
};

// Writes its hinge's spring target every frame.
class SpringDriver : public pw::Component {
  public:
    pw::Ref<pw::HingeJoint> hinge;

  protected:
    void OnFrame() override {
        const float t = static_cast<float>(world().time().time);
        // The target swings between -30° and 30°, so the stiff spring is kept working for the
        // whole run.
        hinge->SetSpring({1000, 40, 30.0f * std::sin(3.0f * t)});
    }
};

// Breaks on a hard enough knock: its chunks appear with a push and a spin, and
// the object itself goes.
class Breakable : public pw::Component {
  public:
    std::vector<pw::Ref<pw::SceneObject>> chunks;
    bool broken = false;

  protected:
    void OnCollisionBegin(const pw::Collision& c) override {
        // Several begins can arrive before the object is gone; the flag keeps the chunks from
        // being pushed twice. A knock of exactly 2 m/s does not break it.
        if (broken || c.relativeSpeed <= 2.0f) return;
        broken = true;
        float spin = -5.0f;
        for (auto& chunk : chunks) {
            // Switched on before the push, so that the force goes to a body that is taking part in
            // the simulation.
            chunk->SetActive(true);
            auto body = chunk->GetComponent<pw::Rigidbody>();
            body->AddRelativeForce({0, 0, -200});
            body->AddRelativeTorque(Vector3{0, 0, -20} * spin);
            body->AddRelativeTorque(Vector3{-20, 0, 0} * (spin + 1.0f));
            // Gives every chunk its own tumble. Six chunks get -5, -3.3, -1.6, 0.1, 1.8 and 3.5,
            // and the first one's torques are 100 about z and 80 about x.
            spin += 1.7f;
        }
        // Comes after the loop, which reads the list held by this component.
        world().Destroy(gameObject());
    }
};

struct Outcome {
    ContactJournal events;
    // Seven values for each surviving body, in the order the bodies were made, and a single marker
    // for a removed one.
    std::vector<std::uint32_t> poseBits;  // every body's final pose, as stored
    int chunksActive = 0;
};

// The world, the counter and the random seed are all local, so a second call starts from exactly
// the same state as the first.
Outcome RunScript() {
    pw::World world;
    pwtest::PhysicsScenery s{world};
    int made = 0;
    // Names carry the creation order, for checking the delivery order.
    auto name = [&](const std::string& what) {
        char prefix[8];
        // Three digits and an underscore, such as 002_ for the first ring. CreationIndex reads
        // those three digits back, so a script may make at most 1000 objects.
        std::snprintf(prefix, sizeof prefix, "%03d_", made++);
        return prefix + what;
    };
    std::vector<pw::Ref<pw::Rigidbody>> bodies;

    auto ground = s.Object(name("ground"), {0, -0.5f, 0});
    s.Box(*ground, {200, 1, 200});
    s.Record(*ground);
    auto deadZone = s.Object(name("deadZone"), {0, -5, 0});
    s.Box(*deadZone, {300, 2, 300}, true);
    s.Record(*deadZone);
    // The stone's launch: 45 m/s, slightly downwards, along +z.
    const Vector3 launch = Vector3{0, -0.05f, 1}.normalized() * 45.0f;
    // Height of the flight at distance z, from the start height of 1 m and half of 9.81 for
    // gravity. At z = 1 the time is about 0.022 s and the height about 0.95 m.
    auto heightAt = [&](float z) {
        const float t = z / launch.z;
        return 1.0f + launch.y * t - 4.905f * t * t;
    };
    for (int i = 0; i < 10; ++i) {
        // The rings run from z = 1 to 4.87, so the stone has crossed all ten before it gets to the
        // vase.
        const float z = 1.0f + 0.43f * i;
        auto ring = s.Object(name("ring"), {0, heightAt(z), z});
        auto disc = ring->AddComponent<pw::CylinderCollider>();
        disc->SetDirection(pw::Axis::Z);
        disc->SetRadius(0.3f);
        disc->SetHeight(0.02f);
        disc->SetTrigger(true);
        s.Record(*ring);
    }
    auto pole = s.Object(name("pole"), {0.8f, 1, 6});
    pole->AddComponent<pw::CylinderCollider>()->SetHeight(2);
    s.Record(*pole);

    // A pile of chunk-sized boxes.
    std::uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps at 32 bits, which makes the sequence the same in every run
        // without a library generator.
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, and divides by 2 to the 24th. The
        // result is at least 0 and stays below 1.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    // Ten layers of four boxes. Box 7, for example, is at x = 6.75, y = 0.45 and z = 1.25, before
    // its random turn.
    for (int i = 0; i < 40; ++i) {
        auto box =
            s.Object(name("chunk"),
                     {6.0f + 0.25f * (i % 4), 0.2f + 0.25f * (i / 4), 1.0f + 0.25f * ((i / 2) % 2)},
                     Quaternion::Euler(next() * 30, next() * 90, 0));
        const float size = 0.1f + 0.1f * next();
        s.Box(*box, {size, size, size * 1.2f});
        bodies.push_back(s.Body(*box, 0.2f));
        s.Record(*box);
    }

    auto paddle = s.Object(name("paddle"), {7, 0.3f, 1});
    s.Box(*paddle, {0.2f, 0.6f, 1.5f});
    bodies.push_back(s.Body(*paddle));
    bodies.back()->SetKinematic(true);
    paddle->AddComponent<Paddle>();
    s.Record(*paddle);

    auto flap = s.Object(name("flap"), {3, 1.5f, 0});
    s.Box(*flap, {1, 0.05f, 0.3f});
    bodies.push_back(s.Body(*flap, 0.1f));
    s.Record(*flap);
    auto hinge = flap->AddComponent<pw::HingeJoint>();
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis({0, 0, 1});
    hinge->SetUseSpring(true);
    flap->AddComponent<SpringDriver>()->hinge = hinge;

    auto vase = s.Object(name("vase"), {0, 0.3f, 9});
    s.Box(*vase, {0.4f, 0.6f, 0.4f});
    bodies.push_back(s.Body(*vase, 2.0f));
    auto breakable = vase->AddComponent<Breakable>();
    s.Record(*vase);
    std::vector<pw::Ref<pw::SceneObject>> shards;
    for (int i = 0; i < 6; ++i) {
        auto chunk = s.Object(name("shard"), {0.1f * (i - 3), 0.2f + 0.05f * i, 9});
        s.Box(*chunk, {0.12f, 0.12f, 0.12f});
        bodies.push_back(s.Body(*chunk, 0.1f));
        s.Record(*chunk);
        // The shards overlap the vase's place, so they stay switched off until it breaks.
        chunk->SetActive(false);
        shards.push_back(chunk);
    }
    breakable->chunks = shards;

    // Made last, so in each of its contacts the other object was created earlier and hears first.
    auto stone = s.Stone(name("stone"), {0, 1, 0});
    stone->SetCollisionDetection(pw::CollisionDetection::Continuous);
    s.Record(stone->gameObject());
    bodies.push_back(stone);
    stone->AddForce(launch, pw::ForceMode::Impulse);

    s.Frames(250);

    Outcome out;
    out.events = *s.journal;
    for (const auto& body : bodies) {
        // The reference is empty once its object has been destroyed. The marker keeps the list
        // comparable and shows a body removed in one run but not in the other.
        if (!body) {  // removed (the broken vase)
            out.poseBits.push_back(0xdeadu);
            continue;
        }
        const Vector3 p = body->position();
        const Quaternion q = body->rotation();
        const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        for (float v : values) {
            std::uint32_t bits;
            // Comparing bits is stricter than comparing floats: 0 and -0 differ, and a NaN equals
            // an identical NaN.
            std::memcpy(&bits, &v, sizeof bits);
            out.poseBits.push_back(bits);
        }
    }
    for (const auto& chunk : shards)
        out.chunksActive += chunk->activeSelf() ? 1 : 0;
    return out;
}

// Works for names made by the script: 012_pole gives 12. A name without leading digits would
// throw.
int CreationIndex(const std::string& name) {
    return std::stoi(name.substr(0, 3));
}

TEST(PhysicsRepeatability, AFixedStepRunRepeatsEventsAndPosesExactly) {
    const Outcome first = RunScript();
    const Outcome second = RunScript();

    // The script does what it should, or the comparison would prove little.
    ASSERT_GT(first.events.size(), 40u);
    // All six shards are active only if the stone hit the vase hard enough to break it.
    ASSERT_EQ(first.chunksActive, 6);
    // Looks at the stone's side alone, since each ring records the same crossing as well.
    const auto rings = std::count_if(first.events.begin(), first.events.end(), [](const auto& e) {
        return e.receiver.find("stone") != std::string::npos &&
               e.other.find("ring") != std::string::npos;
    });
    EXPECT_EQ(rings, 10);

    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.poseBits, second.poseBits);

    // Within each step: pairs by creation order, earlier-created receiver first.
    for (std::size_t i = 0; i + 1 < first.events.size(); i += 2) {
        const auto& a = first.events[i];
        const auto& b = first.events[i + 1];
        // Each contact must fill two neighbouring entries, one for each side. If that ever slips,
        // the pairs after it are misread, so the test stops here.
        ASSERT_EQ(a.receiver, b.other);
        ASSERT_EQ(a.other, b.receiver);
        EXPECT_LT(CreationIndex(a.receiver), CreationIndex(a.other)) << a;
        // The order starts again with each step, so pairs from different frames are not compared.
        if (i + 2 < first.events.size() && first.events[i + 2].frame == a.frame) {
            const auto& c = first.events[i + 2];
            // Pairs compare by the first index and then by the second: ring 2 with stone 62 comes
            // before ring 3 with stone 62.
            const auto key = std::pair{CreationIndex(a.receiver), CreationIndex(a.other)};
            const auto nextKey = std::pair{CreationIndex(c.receiver), CreationIndex(c.other)};
            EXPECT_LE(key, nextKey) << a << " / " << c;
        }
    }
}

}  // namespace
