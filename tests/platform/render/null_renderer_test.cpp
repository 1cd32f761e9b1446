// The headless renderer: draws a full scene without complaint, has no pixels.

#include "platform/render/null_renderer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

// Hooks a NullRenderer into a World as its draw callback and runs one frame over a camera and a
// lit box, then checks that no draw was counted and the picture is empty. The log capture starts
// only after that frame, so the single error it expects belongs to the failed screenshot, which
// must not leave a file behind.
TEST(NullRendererTest, DrawsNothingAndScreenshotsFailWithALogLine) {
    pw::World world;
    world.CreateObject("eye")->AddComponent<pw::Camera>();
    world.CreateObject("box")->AddComponent<pw::MeshRenderer>(pw::MeshBuilder::Box({1, 1, 1}),
                                                              pw::Material::Lit(pw::Color::red()));
    pw::NullRenderer renderer;
    world.SetRenderer([&] { renderer.Render(world); });
    world.Frame(0.02);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    EXPECT_TRUE(renderer.ReadPixels().empty());

    pwtest::TempDir dir;
    pwtest::LogCapture log;
    EXPECT_FALSE(renderer.SaveScreenshot(dir.file("shot.png")));
    EXPECT_EQ(log.errors(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png")));
}

}  // namespace
