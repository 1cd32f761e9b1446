// The two skies: colours along view directions, and how they differ.

#include "platform/render/render_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float Brightness(const pw::Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

void ExpectNear(const pw::Color& a, const pw::Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
}

float Contrast(pw::SkyKind kind) {
    const auto g = pw::RenderSettings::Gradient(kind);
    return std::abs(Brightness(g.horizon) - Brightness(g.zenith));
}

TEST(RenderSettingsTest, SkyRunsFromTheZenithThroughTheHorizonDownward) {
    pw::RenderSettings settings;
    for (pw::SkyKind kind : {pw::SkyKind::Clear, pw::SkyKind::Stormy}) {
        settings.sky = kind;
        const auto g = pw::RenderSettings::Gradient(kind);
        ExpectNear(settings.SkyColor({0, 3, 0}), g.zenith);
        ExpectNear(settings.SkyColor({1, 0, 1}), g.horizon);
        ExpectNear(settings.SkyColor({0, -1, 0}), g.nadir);
        // Part way up lies between the two.
        const pw::Color mid = settings.SkyColor({1, 1, 0});
        EXPECT_GT(mid.b, std::min(g.zenith.b, g.horizon.b));
        EXPECT_LT(mid.b, std::max(g.zenith.b, g.horizon.b));
    }
}

TEST(RenderSettingsTest, ClearSkyIsBlueWithALightHorizonAndStormyIsDarkAndFlat) {
    const auto clear = pw::RenderSettings::Gradient(pw::SkyKind::Clear);
    const auto stormy = pw::RenderSettings::Gradient(pw::SkyKind::Stormy);
    EXPECT_GT(clear.zenith.b, clear.zenith.r + 0.3f);
    EXPECT_GT(Brightness(clear.horizon), Brightness(clear.zenith));
    EXPECT_LT(Brightness(stormy.zenith), Brightness(clear.zenith));
    EXPECT_LT(Brightness(stormy.horizon), Brightness(clear.horizon));
    EXPECT_LT(Contrast(pw::SkyKind::Stormy), Contrast(pw::SkyKind::Clear) / 2);
    // Grey-blue: a little more blue than red, far less than the clear sky.
    EXPECT_GT(stormy.zenith.b, stormy.zenith.r);
    EXPECT_LT(stormy.zenith.b - stormy.zenith.r, 0.15f);
}

TEST(RenderSettingsTest, StormyPresetDimsTheLight) {
    pw::RenderSettings settings;
    const float sunny = Brightness(settings.lightColor);
    settings.ApplyPreset(pw::SkyKind::Stormy);
    EXPECT_EQ(settings.sky, pw::SkyKind::Stormy);
    EXPECT_LT(Brightness(settings.lightColor), sunny * 0.7f);
    settings.ApplyPreset(pw::SkyKind::Clear);
    EXPECT_FLOAT_EQ(Brightness(settings.lightColor), sunny);
}

}  // namespace
