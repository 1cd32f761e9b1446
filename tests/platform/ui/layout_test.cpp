// Canvas scaling and the placement of rectangles by anchors, pivots, sizes,
// and the object's scale and turn.

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::Rect2D;
using pw::Vector2;

constexpr float kTolerance = 1e-3f;

void ExpectRect(const Rect2D& actual, const Rect2D& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// One screen size and the scale the canvas is expected to choose for it, measured against a 1920 x
// 1080 reference.
struct ScaleCase {
    int width, height;
    float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " screen";
}

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// The expected scale is the geometric mean of the two ratios, sqrt((width / 1920) * (height /
// 1080)). At 1280 x 720 both ratios are 2/3, so the result is 2/3 as well.
TEST_P(CanvasScale, MatchesWidthAndHeightHalfway) {
    const ScaleCase c = GetParam();
    pwtest::UiTestWorld ui(c.width, c.height);
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f);
    const Vector2 size = ui.canvas->size();
    // The canvas measures itself in units, that is pixels divided by the scale: 1280 / (2/3) =
    // 1920 units across. A 1080 x 1920 screen at scale 1 stays 1080 units wide, so the size is not
    // the same on every screen.
    EXPECT_NEAR(size.x, c.width / c.scale, kTolerance);
    EXPECT_NEAR(size.y, c.height / c.scale, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{1920, 1080, 1.0f},
                                           ScaleCase{1280, 720, 1280.0f / 1920.0f},
                                           // sqrt((1080 / 1920) * (1920 / 1080)) = 1
                                           ScaleCase{1080, 1920, 1.0f},
                                           ScaleCase{3840, 2160, 2.0f}));

TEST(CanvasScale, FollowsOnlyWidthOrOnlyHeightAtTheEnds) {
    pwtest::UiTestWorld ui(1080, 1920);
    ui.canvas->matchWidthOrHeight = 0.0f;
    // At 0 the height plays no part and the scale is 0.5625; at 1 the width plays none and it is
    // about 1.778. No frame runs after the field is set, so the scale has to follow the field when
    // it is read.
    EXPECT_NEAR(ui.canvas->scaleFactor(), 1080.0f / 1920.0f, 1e-5f);
    ui.canvas->matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(ui.canvas->scaleFactor(), 1920.0f / 1080.0f, 1e-5f);
}

// Rectangles inside a 400 x 200 parent whose pivot is its centre, so the
// parent's local rectangle is (-200, -100) to (200, 100).
struct LayoutCase {
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // here, and no two cases may share it.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect2D rect;  // in the parent's local units
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

// The expected rectangles follow one rule. The size is the parent's size times the span between
// the anchors, plus sizeDelta. The pivot lies at the point between the anchors given by the
// pivot's own fractions, plus the position. The lower-left corner is that point minus size times
// pivot.
TEST_P(RectLayout, PlacesTheRectangleInItsParent) {
    const LayoutCase c = GetParam();
    pwtest::UiTestWorld ui;
    auto parent = ui.Element("parent", {400, 200});
    auto child = ui.Element("child", {}, {}, parent->gameObject().self());
    child->anchorMin = c.anchorMin;
    child->anchorMax = c.anchorMax;
    child->pivot = c.pivot;
    child->anchoredPosition = c.position;
    child->sizeDelta = c.sizeDelta;
    ExpectRect(child->rect(), c.rect);
}

// StretchWidthTopBar traced: the anchors span 400 x 0, so the size is 400 x 30. The pivot (0.5, 1)
// lands at (0, 100), the middle of the parent's top edge, and the corner is (0 - 200, 100 - 30) =
// (-200, 70).
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        LayoutCase{"CentredFixed",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {},
                   {50, 20},
                   {-25, -10, 50, 20}},
        LayoutCase{"MovedFixed",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {10, -5},
                   {50, 20},
                   {-15, -15, 50, 20}},
        LayoutCase{
            "BottomLeftCornerPivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 20}, {-195, -95, 50, 20}},
        LayoutCase{"TopRightCornerPivot", {1, 1}, {1, 1}, {1, 1}, {}, {50, 20}, {150, 80, 50, 20}},
        LayoutCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, {-200, -100, 400, 200}},
        LayoutCase{
            "StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -10}, {-190, -95, 380, 190}},
        LayoutCase{
            "StretchWidthTopBar", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 30}, {-200, 70, 400, 30}},
        LayoutCase{"StretchRightHalf", {0.5f, 0}, {1, 1}, {0, 0}, {}, {}, {0, -100, 200, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayout, OnScreenCornersFollowCanvasScalePivotScaleAndTurn) {
    pwtest::UiTestWorld ui(1280, 720);  // scale 2/3
    auto e = ui.Element("e", {300, 150}, {150, 0});
    // Centre at canvas (960 + 150, 540) units = (740, 360) pixels.
    auto c = e->screenCorners();
    // Index 0 is the bottom-left corner and index 2 the top-right. In units the first is (1110 -
    // 150, 540 - 75) = (960, 465), which times 2/3 gives (640, 310).
    EXPECT_NEAR(c[0].x, 640, kTolerance);
    EXPECT_NEAR(c[0].y, 310, kTolerance);
    EXPECT_NEAR(c[2].x, 840, kTolerance);
    EXPECT_NEAR(c[2].y, 410, kTolerance);
    EXPECT_NEAR(e->worldPosition().x, 740, kTolerance);

    // Doubled about the pivot, then turned a quarter counter-clockwise.
    e->transform().SetLocalScale({2, 2, 1});
    e->transform().SetLocalEulerAngles({0, 0, 90});
    // The scale applies before the turn: (-150, -75) doubles to (-300, -150), and a quarter turn
    // maps (x, y) to (-y, x), giving (150, -300). The pivot itself must not move.
    c = e->screenCorners();
    // The bottom-left corner (-150, -75) units goes to (150, -300) units.
    EXPECT_NEAR(c[0].x, 740 + 150 * 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(c[0].y, 360 - 300 * 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(e->worldPosition().x, 740, 0.01f);
    EXPECT_NEAR(e->worldPosition().y, 360, 0.01f);
}

TEST(RectLayout, ChildrenFollowTheirParentsScaleAndPosition) {
    pwtest::UiTestWorld ui;
    auto parent = ui.Element("parent", {200, 200}, {100, 0});
    auto child = ui.Element("child", {20, 20}, {50, 0}, parent->gameObject().self());
    parent->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Parent pivot at (1060, 540); the child's pivot 50 units right at half scale.
    EXPECT_NEAR(child->worldPosition().x, 1085, kTolerance);
    // The parent's scale shrinks the child's offset as well as its size: 960 + 100 + 50 * 0.5 =
    // 1085.
    EXPECT_NEAR(child->worldPosition().y, 540, kTolerance);
    // The object's local position plays no part.
    child->transform().SetLocalPosition({999, 999, 0});
    EXPECT_NEAR(child->worldPosition().x, 1085, kTolerance);
}

TEST(RectLayout, SetWorldPositionPutsThePivotOnTheScreenPoint) {
    pwtest::UiTestWorld ui(1280, 720);
    auto parent = ui.Element("parent", {400, 400}, {-200, 100});
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    auto child = ui.Element("child", {10, 10}, {}, parent->gameObject().self(), {1, 0});
    // The target is in screen pixels, so the call has to undo the canvas scale of 2/3, the
    // parent's offset and its 30-degree turn to find the child's own position.
    child->SetWorldPosition({300, 200, 0});
    EXPECT_NEAR(child->worldPosition().x, 300, 0.01f);
    EXPECT_NEAR(child->worldPosition().y, 200, 0.01f);
}

TEST(RectLayout, AnElementOutsideAnyLiveCanvasIsNotVisible) {
    pwtest::UiTestWorld ui;
    auto e = ui.Element("e", {10, 10});
    // Checked first, so that the later false can only come from the disabled canvas.
    EXPECT_TRUE(e->frame().visible);
    ui.canvas->SetEnabled(false);
    EXPECT_FALSE(e->frame().visible);
}

}  // namespace
