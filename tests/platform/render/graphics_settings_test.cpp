#include "platform/render/graphics_settings.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace pw {
namespace {

// GL_RENDERER strings as drivers report them: Mesa's software rasterisers
// and a few graphics cards'.
TEST(GraphicsSettings, SoftwareRasterisersAreToldFromGraphicsCards) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// What each quality draws the scene at: half and three quarters of the
// window each way at Low and Medium on a graphics card, all of it at
// High, the renderer's own pick at Auto; all of it at every quality on a
// software rasteriser.
TEST(GraphicsSettings, EachQualitysScaleOnEachKindOfRenderer) {
    struct Case {
        GraphicsQuality quality;
        bool software;
        std::optional<float> scale;
    };
    const Case cases[] = {
        {GraphicsQuality::Low, false, 0.5f},  {GraphicsQuality::Medium, false, 0.75f},
        {GraphicsQuality::High, false, 1.0f}, {GraphicsQuality::Auto, false, std::nullopt},
        {GraphicsQuality::Low, true, 1.0f},   {GraphicsQuality::Medium, true, 1.0f},
        {GraphicsQuality::High, true, 1.0f},  {GraphicsQuality::Auto, true, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedRenderScale(c.quality, c.software), c.scale)
            << QualityName(c.quality) << (c.software ? " in software" : " on a card");
    }
}

}  // namespace
}  // namespace pw
