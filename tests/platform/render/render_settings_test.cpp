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

// Checked by direction alone, not against the colour table: the sky
// darkens and deepens from the horizon up, has no seam at the horizon,
// keeps its light band low, and is darker below the horizon than at it.
TEST(RenderSettingsTest, SkyRunsFromTheZenithThroughTheHorizonDownward) {
    pw::RenderSettings settings;
    for (pw::SkyKind kind : {pw::SkyKind::Clear, pw::SkyKind::Stormy}) {
        SCOPED_TRACE(static_cast<int>(kind));
        settings.sky = kind;
        auto at = [&](float elevationDegrees) {
            const float a = elevationDegrees * 3.1415927f / 180.0f;
            return settings.SkyColor({std::cos(a), std::sin(a), 0.0f});
        };
        // The length of the direction does not matter.
        ExpectNear(settings.SkyColor({0, 3, 0}), settings.SkyColor({0, 1, 0}));
        // From the horizon up: ever darker and bluer (or greyer-blue).
        for (float e = 0.0f; e < 90.0f; e += 10.0f) {
            EXPECT_GE(Brightness(at(e)), Brightness(at(e + 10.0f))) << e << " degrees";
            EXPECT_LE(at(e).b - at(e).r, at(e + 10.0f).b - at(e + 10.0f).r + 1e-6f)
                << e << " degrees";
        }
        EXPECT_GT(Brightness(at(0.0f)), Brightness(at(90.0f)));
        // No seam: just above and just below the horizon look alike.
        const pw::Color above = at(0.01f), below = at(-0.01f);
        EXPECT_NEAR(Brightness(above), Brightness(below), 0.02f);
        // The light band stays low: at 30 degrees most of the change is done.
        const float rise = Brightness(at(0.0f)) - Brightness(at(90.0f));
        EXPECT_GT(Brightness(at(0.0f)) - Brightness(at(30.0f)), 0.6f * rise);
        // Below the horizon (past the ground's edge) it darkens again.
        EXPECT_LT(Brightness(at(-90.0f)), Brightness(at(0.0f)));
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
