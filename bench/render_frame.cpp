// The GL renderer's frame (1280 x 720, or `--window WxH`): a range of about 9 000 triangles
// (ground, ring targets, poles, bottles, melons), rain, fog and an interface
// of a few hundred glyph quads, drawn and swapped as the game does (and, for
// comparison, an empty frame). Needs a
// display or SDL's offscreen driver (SDL_VIDEODRIVER=offscreen); reports
// frames per second. PW_BENCH_SCREENSHOT=FILE also saves the last frame.
//
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen build/release/bench/bench_render_frame

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_window.hpp"
#include "frame_times.hpp"

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/texture_store.hpp"

namespace {

using pw::Color;
using pw::MeshBuilder;
using pw::Vector3;

constexpr int kGlyphs = 400;

void Place(pw::World& world, std::shared_ptr<const pw::Mesh> mesh,
           std::shared_ptr<pw::Material> material, Vector3 at, Vector3 euler = {}) {
    auto o = world.CreateObject("part");
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(euler);
    o->AddComponent<pw::MeshRenderer>(std::move(mesh), std::move(material));
}

// Returns the scene's triangle count.
long BuildRange(pw::World& world) {
    pw::Random::Seed(1);
    auto& settings = world.Service<pw::RenderSettings>();
    settings.fog = true;
    auto camera = world.CreateObject("camera");
    camera->SetTag(pw::Camera::kMainCameraTag);
    camera->transform().SetPosition({0, 1.6f, -6});
    camera->transform().SetEulerAngles({4, 0, 0});
    camera->AddComponent<pw::Camera>();

    Place(world, MeshBuilder::Plane(200, 200), pw::Material::Lit({0.42f, 0.62f, 0.30f}), {});
    const auto disc = MeshBuilder::Disc(0.25f, 48);
    const Color bands[] = {Color::white(), Color::red(), Color::white(), Color::red()};
    for (int t = 0; t < 10; ++t) {
        const Vector3 at{-9.0f + 2.0f * t, 1.5f + 0.2f * (t % 3), 12.0f + 3.0f * (t % 4)};
        Place(world, disc, pw::Material::Lit(Color::yellow()), at);
        for (int r = 0; r < 4; ++r) {
            Place(world, MeshBuilder::Ring(0.25f + 0.2f * r, 0.45f + 0.2f * r, 48),
                  pw::Material::Lit(bands[r]), at);
        }
        Place(world, MeshBuilder::Cylinder(0.05f, at.y, 12), pw::Material::Lit({0.45f, 0.3f, 0.2f}),
              {at.x, at.y * 0.5f, at.z + 0.1f});
    }
    const auto glass = pw::Material::Lit({0.2f, 0.6f, 0.3f});
    const auto body = MeshBuilder::Cylinder(0.1f, 0.4f, 16);
    const auto neck = MeshBuilder::Sphere(0.1f, 12);
    for (int b = 0; b < 30; ++b) {
        const Vector3 at{-6.0f + 0.4f * b, 0.2f, 8.0f + (b % 5)};
        Place(world, body, glass, at);
        Place(world, neck, glass, at + Vector3{0, 0.25f, 0});
    }
    Place(world, MeshBuilder::Sphere(0.3f, 16), pw::Material::Lit({0.2f, 0.5f, 0.15f}),
          {2, 0.3f, 6});

    auto rain = world.CreateObject("rain");
    rain->transform().SetPosition({0, 8, 10});
    auto emitter = rain->AddComponent<pw::ParticleEmitter>();
    emitter->rateOverTime = 300;
    emitter->lifetime = {1, 1};
    emitter->velocityMode = pw::ParticleEmitter::VelocityMode::World;
    emitter->startVelocity = {0, -9, 0};
    emitter->spawnBox = {20, 0, 20};
    emitter->startSize = {0.03f, 0.05f};
    emitter->startColor = emitter->endColor = Color{0.8f, 0.85f, 0.95f, 0.6f};

    long triangles = 0;
    for (const auto& o : world.objects()) {
        if (auto r = o->GetComponent<pw::MeshRenderer>())
            triangles += static_cast<long>(r->mesh()->triangleCount());
    }
    return triangles;
}

// An interface like the game's: a panel and lines of text from a glyph atlas.
void FillOverlay(pw::World& world) {
    pw::Image atlas(256, 256);
    for (std::size_t i = 0; i < atlas.rgba.size(); i += 4) {
        atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
        atlas.rgba[i + 3] = static_cast<std::uint8_t>(pw::Random::Range(0, 256));
    }
    const pw::TextureId font = world.Service<pw::TextureStore>().Add(std::move(atlas));
    auto& list = world.Service<pw::DrawList2D>();
    list.Clear();
    list.AddRect({20, 600, 400, 100}, Color{0, 0, 0, 0.5f});
    for (int g = 0; g < kGlyphs; ++g) {
        const float x = 30.0f + 14.0f * (g % 80), y = 680.0f - 20.0f * (g / 80);
        const float u = 0.0625f * (g % 16), v = 0.0625f * ((g / 16) % 16);
        list.AddRect({x, y, 12, 16}, Color::white(), font, u, v, u + 0.0625f, v + 0.0625f);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    benchwindow::Display& display = benchwindow::Shared();
    if (!display.renderer) {
        state.SkipWithError(("no window: " + display.error).c_str());
        return;
    }
    pw::Window* window = display.window.get();
    pw::GlRenderer* renderer = display.renderer.get();
    {
        pw::World world;
        world.Service<pw::Screen>() = {window->drawableWidth(), window->drawableHeight()};
        // Argument 0: just a camera clearing to a colour, the floor that
        // clearing, swapping and presenting cost on their own; 2: a camera
        // that clears to the sky and draws nothing else, what one layer of
        // pixels across the whole screen costs on top of that floor.
        long triangles = 0;
        if (state.range(0) == 0 || state.range(0) == 2) {
            world.CreateObject("camera")->AddComponent<pw::Camera>()->clearMode =
                state.range(0) == 0 ? pw::Camera::ClearMode::SolidColor
                                    : pw::Camera::ClearMode::Sky;
        } else {
            triangles = BuildRange(world);
            FillOverlay(world);
        }
        world.SetRenderer([&] {
            renderer->Render(world);
            window->SwapBuffers();
        });
        for (int i = 0; i < 30; ++i)
            world.Frame(1.0 / 60.0);  // warm caches, fill the rain
        benchframes::FrameTimes times;
        for (auto _ : state)
            times.Time([&] { world.Frame(1.0 / 60.0); });
        times.Report(state, "ms");
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["scene_triangles"] = static_cast<double>(triangles);
        state.counters["draw_calls"] = renderer->stats().drawCalls;
        state.counters["drawn_triangles"] = static_cast<double>(renderer->stats().triangles);
        if (const char* shot = std::getenv("PW_BENCH_SCREENSHOT")) renderer->SaveScreenshot(shot);
    }
}
BENCHMARK(BM_RenderFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(benchwindow::MinSeconds());

}  // namespace

int main(int argc, char** argv) {
    if (!benchwindow::TakeWindowSize(argc, argv, benchwindow::WindowSize())) return 2;
    benchwindow::Shared();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
