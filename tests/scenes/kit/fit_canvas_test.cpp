// The interface scale a canvas is drawn at: the player's share of the usual
// size within 75-200 %, capped where the window could no longer hold the
// layout (never below the usual size), and what a live canvas then maps a
// reference unit to.

#include "scenes/kit/fit_canvas.hpp"

#include <gtest/gtest.h>

#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

struct ScaleCase {
    const char* name;
    int requested;       // percent
    pw::Vector2 screen;  // pixels
    pw::Vector2 layout;  // reference units the layout needs
    float expected;      // worked out by hand below
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class EffectiveScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(EffectiveScale, IsTheRequestCappedWhereTheLayoutStopsFitting) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(scenes::FitCanvas::EffectiveScale(c.requested, c.screen, {1920, 1080}, c.layout),
                c.expected, 1e-4f);
}

// The usual scale fits 1920 x 1080 units whole: at 1280 x 720 a unit is 2/3
// of a pixel, at 800 x 600 800/1920 of one (the width binds).
const ScaleCase kScales[] = {
    {"SmallerAlwaysFits", 75, {1280, 720}, {1920, 1080}, 0.75f},
    // A layout of the whole reference leaves no room to grow.
    {"FullLayoutAt1280x720StaysUsual", 200, {1280, 720}, {1920, 1080}, 1.0f},
    {"FullLayoutAt800x600StaysUsual", 150, {800, 600}, {1920, 1080}, 1.0f},
    // Half the reference each way fits twice as large.
    {"HalfLayoutTakesTheWholeRequest", 200, {1920, 1080}, {960, 540}, 2.0f},
    // 1280 x 720 units at 2/3 px each fill the window at 1.5.
    {"GrowsOnlyAsFarAsItFits", 200, {1280, 720}, {1280, 720}, 1.5f},
    // 1000 x 800 units at 800 x 600: min(800/1000, 600/800) / (800/1920) = 1.8.
    {"UnderTheCapIsNotCapped", 150, {800, 600}, {1000, 800}, 1.5f},
    {"OverTheCapIsCapped", 200, {800, 600}, {1000, 800}, 1.8f},
    // Out of the settings' range: its nearest end.
    {"BelowTheRangeIsItsLeast", 10, {1280, 720}, {1920, 1080}, 0.75f},
    {"AboveTheRangeIsItsMost", 900, {1920, 1080}, {480, 270}, 2.0f},
    {"NoScreenYetTakesTheRequest", 150, {0, 0}, {1920, 1080}, 1.5f},
};

INSTANTIATE_TEST_SUITE_P(Cases, EffectiveScale, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

// A live canvas at 1280 x 720: a reference unit is 2/3 of a pixel usually,
// 3/4 of that at 75 %, and the usual 2/3 again at 200 % (capped).
TEST(FitCanvasLive, MapsAUnitToTheScaledPixels) {
    pw::World world;
    world.Service<pw::Screen>() = pw::Screen{1280, 720};
    auto object = world.CreateObject("Canvas");
    auto canvas = object->AddComponent<pw::Canvas>();
    object->AddComponent<pw::RectTransform>();
    auto fit = object->AddComponent<scenes::FitCanvas>();
    struct Step {
        int percent;
        float pixelsPerUnit;
    };
    for (const Step step : {Step{100, 2.0f / 3.0f}, Step{75, 0.5f}, Step{200, 2.0f / 3.0f}}) {
        world.Service<pw::AccessSettings>().interfaceScale = step.percent;
        world.Frame(0.02);
        EXPECT_NEAR(canvas->scaleFactor(), step.pixelsPerUnit, 1e-4f) << step.percent << " %";
        EXPECT_NEAR(fit->effectiveScale() * 2.0f / 3.0f, step.pixelsPerUnit, 1e-4f);
    }
}

}  // namespace

namespace {

// Dialogs (a panel's centred "Box") grow with what is left of the request
// above the screen's own scale, as far as each fits: at 1280 x 720 the
// canvas is 1920 x 1080 units, so a box has 960 - 24 across and 540 - 24
// up of half room (less the 24-unit margin), for its half size plus the
// focus outline's 15 units.
TEST(FitCanvasLive, GrowsEachDialogAsFarAsItFits) {
    pw::World world;
    world.Service<pw::Screen>() = pw::Screen{1280, 720};
    auto root = world.CreateObject("Canvas");
    root->AddComponent<pw::Canvas>();
    root->AddComponent<pw::RectTransform>();
    const auto dialog = [&](const char* panelName, pw::Vector2 size, pw::Vector2 anchor) {
        auto panel = world.CreateObject(panelName, root);
        panel->AddComponent<pw::RectTransform>()->Stretch();
        auto box = world.CreateObject("Box", panel);
        box->AddComponent<pw::RectTransform>()->Pin(anchor, size, {});
        return box;
    };
    auto small = dialog("Small", {400, 300}, {0.5f, 0.5f});
    auto tall = dialog("Tall", {1000, 900}, {0.5f, 0.5f});
    auto docked = dialog("Docked", {400, 300}, {0.5f, 0.0f});  // not a dialog: at the foot
    root->AddComponent<scenes::FitCanvas>();
    struct Step {
        int percent;
        float small, tall;
    };
    // Tall: (540 - 24) / (450 + 15) = 1.1097; small: (516) / (150 + 15) = 3.1.
    for (const Step step :
         {Step{75, 1, 1}, Step{100, 1, 1}, Step{150, 1.5f, 1.1097f}, Step{200, 2, 1.1097f}}) {
        world.Service<pw::AccessSettings>().interfaceScale = step.percent;
        world.Frame(0.02);
        EXPECT_NEAR(small->transform().localScale().x, step.small, 1e-3f) << step.percent;
        EXPECT_NEAR(tall->transform().localScale().x, step.tall, 1e-3f) << step.percent;
        EXPECT_EQ(docked->transform().localScale().x, 1.0f) << step.percent;
    }
}

}  // namespace
