// When the interface's draw list is built: once a frame, just before it is
// drawn, so it shows what every hook of the frame changed (an after-frame
// hook that runs after the canvas's included); never when nothing draws.

#include <gtest/gtest.h>

#include "platform/ui/ui_draw_context.hpp"
#include "ui_test_world.hpp"

namespace {

// A graphic that counts how often it is asked for geometry and draws one
// rectangle as wide as `width`.
class CountingGraphic : public pw::Graphic {
  public:
    int populated = 0;
    float width = 10.0f;
    void Populate(pw::UiDrawContext& context, const pw::ElementFrame& frame) override {
        ++populated;
        context.AddRect(frame, {0, 0, width, 10}, drawColor(), pw::kWhiteTexture);
    }
};

// Changes the graphic's width in the after-frame phase, after the canvas.
class LateChanger : public pw::Component {
  public:
    pw::Ref<CountingGraphic> target;
    float width = 0;
    void OnAfterFrame() override {
        if (target) target->width = width;
    }
};

struct DrawListBuild : ::testing::Test {
    pwtest::UiTestWorld ui;
    pw::Ref<CountingGraphic> graphic =
        ui.Element("graphic", {100, 100})->gameObject().AddComponent<CountingGraphic>();
    float DrawnWidth() {
        const auto& v = ui.drawList().vertices();
        return v.empty() ? 0.0f : v[1].x - v[0].x;
    }
};

TEST_F(DrawListBuild, OnceAFrameWhateverAsksForIt) {
    // A second canvas marks the list stale too; drawing twice (a screenshot
    // after the frame) reads the same list.
    auto second = ui.world.CreateObject("Second canvas");
    second->AddComponent<pw::Canvas>();
    second->AddComponent<pw::RectTransform>();
    ui.Frame();
    ui.drawList().Refresh();
    EXPECT_EQ(graphic->populated, 1);
    ui.Frame();
    EXPECT_EQ(graphic->populated, 2);
}

TEST_F(DrawListBuild, ShowsChangesOfHooksThatRunAfterTheCanvas) {
    auto changer = ui.world.CreateObject("changer")->AddComponent<LateChanger>();
    changer->target = graphic;
    changer->width = 42.0f;
    ui.Frame();
    EXPECT_FLOAT_EQ(DrawnWidth(), 42.0f * ui.canvas->scaleFactor());
}

TEST_F(DrawListBuild, NothingIsBuiltWhenNothingDraws) {
    ui.world.SetRenderer({});  // a headless run: no renderer reads the list
    for (int i = 0; i < 3; ++i)
        ui.Frame();
    EXPECT_EQ(graphic->populated, 0);
}

}  // namespace
