// The cost of one physics step (0.02 s): the stone in flight over a small
// range, and piles of chunk-sized boxes knocking into each other.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace {

constexpr float kDt = pw::Time::kFixedDeltaTime;

pw::Ref<pw::SceneObject> StaticBox(pw::World& world, const char* name, pw::Vector3 at,
                                   pw::Vector3 size, bool trigger) {
    auto o = world.CreateObject(name);
    o->transform().SetPosition(at);
    auto box = o->AddComponent<pw::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
}

// Ground, a board with ten ring triggers, a pole, the dead zone around the
// field, and the stone (a trigger sphere with continuous detection, as the
// game's projectile) relaunched at full power every 40 steps.
void BM_StoneInFlight(benchmark::State& state) {
    pw::Log::SetStderrEnabled(false);
    pw::World world;
    auto& physics = world.Service<pw::PhysicsWorld>();
    StaticBox(world, "ground", {0, -0.5f, 0}, {60, 1, 60}, false);
    StaticBox(world, "board", {-20, 2, 0.06f}, {0.1f, 2.2f, 2.2f}, false);
    for (int ring = 10; ring >= 1; --ring) {
        auto o = world.CreateObject(std::to_string(ring));
        o->SetLayer(8);
        o->transform().SetPosition({-20.0f + 0.005f * ring, 2, 0});
        auto disc = o->AddComponent<pw::CylinderCollider>();
        disc->SetDirection(pw::Axis::X);
        disc->SetRadius(0.1f * static_cast<float>(11 - ring));
        disc->SetHeight(0.02f);
        disc->SetTrigger(true);
    }
    auto pole = world.CreateObject("pole");
    pole->transform().SetPosition({-20, 0.5f, 0});
    pole->AddComponent<pw::CylinderCollider>()->SetRadius(0.05f);
    for (float side : {-1.0f, 1.0f}) {
        StaticBox(world, "deadZone", {35 * side, 0, 0}, {10, 20, 80}, true);
        StaticBox(world, "deadZone", {0, 0, 35 * side}, {80, 20, 10}, true);
    }
    auto stoneObject = world.CreateObject("stone");
    auto stoneCollider = stoneObject->AddComponent<pw::SphereCollider>();
    stoneCollider->SetRadius(0.1f);
    stoneCollider->SetTrigger(true);
    auto stone = stoneObject->AddComponent<pw::Rigidbody>();
    stone->SetCollisionDetection(pw::CollisionDetection::Continuous);

    int step = 0;
    for (auto _ : state) {
        if (step++ % 40 == 0) {
            stone->SetPosition({3, 1, 0});
            stone->SetVelocity({-40, 8, 0.5f});
        }
        physics.Step(kDt);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoneInFlight)->Unit(benchmark::kMicrosecond);

// N boxes of 0.1 to 0.2 m dropped as a loose block onto the ground; every
// 150 steps (3 s) they are put back, so the timing covers the fall, the
// impacts and the settling pile over and over.
void BM_ChunkPile(benchmark::State& state) {
    pw::Log::SetStderrEnabled(false);
    pw::World world;
    auto& physics = world.Service<pw::PhysicsWorld>();
    StaticBox(world, "ground", {0, -0.5f, 0}, {60, 1, 60}, false);
    const int count = static_cast<int>(state.range(0));
    const int side = count >= 1000 ? 10 : (count >= 100 ? 5 : 3);
    std::vector<pw::Ref<pw::Rigidbody>> chunks;
    std::vector<pw::Vector3> starts;
    std::uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < count; ++i) {
        const pw::Vector3 at{0.22f * static_cast<float>(i % side) + 0.02f * next(),
                             0.15f + 0.22f * static_cast<float>(i / (side * side)),
                             0.22f * static_cast<float>((i / side) % side)};
        auto o = world.CreateObject("chunk");
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles({next() * 40, next() * 90, 0});
        const float size = 0.1f + 0.1f * next();
        o->AddComponent<pw::BoxCollider>()->SetSize({size, size * 0.8f, size});
        auto body = o->AddComponent<pw::Rigidbody>();
        body->SetMass(0.2f);
        chunks.push_back(body);
        starts.push_back(at);
    }
    physics.Step(kDt);

    int step = 0;
    for (auto _ : state) {
        if (++step % 150 == 0) {
            state.PauseTiming();
            for (std::size_t i = 0; i < chunks.size(); ++i) {
                chunks[i]->SetPosition(starts[i]);
                chunks[i]->SetVelocity({});
                chunks[i]->SetAngularVelocity({});
            }
            state.ResumeTiming();
        }
        physics.Step(kDt);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChunkPile)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Chunks lying scattered on the ground once they have fallen asleep (a big
// heap hardly ever does: one creeping box keeps its whole island awake).
// "asleep" is the share that did before the timing started.
void BM_ChunksAsleep(benchmark::State& state) {
    pw::Log::SetStderrEnabled(false);
    pw::World world;
    auto& physics = world.Service<pw::PhysicsWorld>();
    StaticBox(world, "ground", {0, -0.5f, 0}, {60, 1, 60}, false);
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    std::vector<pw::Ref<pw::Rigidbody>> chunks;
    for (int i = 0; i < count; ++i) {
        auto o = world.CreateObject("chunk");
        o->transform().SetPosition(
            {0.3f * static_cast<float>(i % side), 0.12f, 0.3f * static_cast<float>(i / side)});
        o->transform().SetEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
        o->AddComponent<pw::BoxCollider>()->SetSize({0.15f, 0.2f, 0.15f});
        auto body = o->AddComponent<pw::Rigidbody>();
        body->SetMass(0.2f);
        chunks.push_back(body);
    }
    auto asleep = [&] {
        int n = 0;
        for (const auto& c : chunks)
            n += c->IsSleeping() ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 1000 && asleep() < count; ++i)
        physics.Step(kDt);
    state.counters["asleep"] = static_cast<double>(asleep()) / count;
    for (auto _ : state)
        physics.Step(kDt);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChunksAsleep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
