// Which element the pointer reaches: raycast targets, zero scale, inactive
// objects, disabled components, canvas order, the game's "over the
// interface" question and the selected element.

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::Vector2;

// The middle of the default 1920 x 1080 screen, where the fixture's button lies; kCorner is a
// point that the button does not cover.
constexpr Vector2 kCentre{960, 540};
constexpr Vector2 kCorner{20, 20};

using PointerRouting = pwtest::ButtonFixture;

TEST_F(PointerRouting, TheGameIsToldWhenThePointerIsOverARaycastTarget) {
    EXPECT_TRUE(ui.OverInterface(kCentre));
    EXPECT_FALSE(ui.OverInterface(kCorner));  // the empty canvas takes nothing
    image->raycastTarget = false;
    // The flag counts as soon as it is set: no frame runs between the change and the question.
    EXPECT_FALSE(ui.OverInterface(kCentre));
}

// Each way of taking an element out: it then neither draws nor takes the pointer.
struct Removal {
    const char* name;
    // Receives the fixture, so a case can reach both the button's image and the world around it.
    // The lambdas below capture nothing, which is what lets them convert to this plain function
    // pointer.
    void (*apply)(PointerRouting&);
};

void PrintTo(const Removal& c, std::ostream* os) {
    *os << c.name;
}

// PointerRouting is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ElementOut : public PointerRouting, public ::testing::WithParamInterface<Removal> {};

TEST_P(ElementOut, DrawsNothingAndTakesNoPointer) {
    GetParam().apply(*this);
    // The draw list is rebuilt here, after the removal. It can be expected to be wholly empty
    // because the fixture's button is the only thing that draws.
    ui.Frame();
    EXPECT_TRUE(ui.drawList().vertices().empty());
    EXPECT_FALSE(ui.OverInterface(kCentre));
    ui.Click(kCentre);
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ElementOut,
    ::testing::Values(
        Removal{"ZeroScale",
                [](PointerRouting& t) {
                    t.image->transform().SetLocalScale({0, 0, 0});
                }},
        Removal{"ZeroScaleParent",
                [](PointerRouting& t) {
                    // A pop-up hidden by flattening its panel.
                    auto holder = t.ui.Element("holder", {1920, 1080});
                    // Zero on one axis is enough: the child is left without width although its own
                    // scale is untouched.
                    holder->transform().SetLocalScale({0, 1, 1});
                    t.image->gameObject().SetParent(holder->gameObject().self(), false);
                }},
        Removal{"InactiveObject",
                [](PointerRouting& t) { t.image->gameObject().SetActive(false); }},
        Removal{"DisabledCanvas", [](PointerRouting& t) { t.ui.canvas->SetEnabled(false); }},
        Removal{"DisabledImage", [](PointerRouting& t) { t.image->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRouting, AScaledBackElementIsLiveAgain) {
    image->transform().SetLocalScale({0, 0, 0});
    ui.Click(kCentre);
    image->transform().SetLocalScale({1, 1, 1});
    ui.Click(kCentre);
    // The first click falls on the flattened button and is lost. Only the second counts, and the
    // element needs nothing but its scale back.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, TheLaterSiblingAndTheHigherCanvasAreOnTop) {
    // A later sibling covering the button takes the press.
    auto cover = ui.Panel("cover", {50, 50});
    EXPECT_EQ(ui.ui().Raycast(kCentre).get(), &cover->gameObject());

    // A canvas of higher sorting order wins whatever the creation order.
    auto low = ui.world.CreateObject("low");
    // This canvas is created after the fixture's, so going by creation order alone would put
    // lowPanel on top. The order of -5 keeps it below.
    low->AddComponent<pw::Canvas>()->sortingOrder = -5;
    auto lowPanel = ui.Panel("lowPanel", {30, 30}, {}, low);
    EXPECT_EQ(ui.ui().Raycast(kCentre).get(), &cover->gameObject());
    auto high = ui.world.CreateObject("high");
    auto highCanvas = high->AddComponent<pw::Canvas>();
    highCanvas->sortingOrder = 5;
    auto highPanel = ui.Panel("highPanel", {30, 30}, {}, high);
    EXPECT_EQ(ui.ui().Raycast(kCentre).get(), &highPanel->gameObject());

    // Drawing follows the same order, bottom first.
    lowPanel->color = pw::Color::red();
    image->color = pw::Color::white();
    cover->color = pw::Color::green();
    highPanel->color = pw::Color::blue();
    ui.Frame();
    std::vector<pw::Color> quads;
    const auto& v = ui.drawList().vertices();
    // Each panel is one quad of four vertices, so stepping by four takes one colour per quad, in
    // drawing order.
    for (std::size_t i = 0; i < v.size(); i += 4)
        quads.push_back(v[i].color);
    // Red comes from the canvas of order -5, white and then green from the fixture's canvas in
    // sibling order, and blue from the canvas of order 5.
    EXPECT_EQ(quads, (std::vector<pw::Color>{pw::Color::red(), pw::Color::white(),
                                             pw::Color::green(), pw::Color::blue()}));
}

TEST_F(PointerRouting, ANestedCanvasWithItsOwnOrderIsLaidOutInItsParentButSortedAlone) {
    // The parent's pivot is at (960 + 300, 540) = (1260, 540), the point tested below.
    auto parent = ui.Element("parent", {400, 400}, {300, 0});
    auto nested = parent->gameObject().AddComponent<pw::Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    auto inner = ui.Panel("inner", {100, 100}, {}, parent->gameObject().self());
    // A later canvas of lower order does not cover it.
    auto later = ui.world.CreateObject("later");
    later->AddComponent<pw::Canvas>()->sortingOrder = 5;
    auto cover = ui.Panel("cover", {1920, 1080}, {}, later);
    // The cover fills the screen and was made later, but its canvas has order 5 against the nested
    // canvas's 10.
    EXPECT_EQ(ui.ui().Raycast({1260, 540}).get(), &inner->gameObject());
    // The nested canvas does not start a layout of its own at the screen's centre: inner still
    // sits on the parent's pivot.
    EXPECT_NEAR(inner->gameObject().GetComponent<pw::RectTransform>()->worldPosition().x, 1260,
                1e-3f);
    nested->overrideSorting = false;  // now part of the outer canvas, below "later"
    // With the override off, the nested order of 10 no longer counts and the outer canvas's lower
    // order decides.
    EXPECT_EQ(ui.ui().Raycast({1260, 540}).get(), &cover->gameObject());
}

TEST_F(PointerRouting, ALabelInsideAButtonPassesThePressToTheButton) {
    auto label = ui.Panel("label", {40, 20}, {}, image->gameObject().self());
    ui.Click(kCentre);
    EXPECT_EQ(clicks, 1);
    // The label lies on top and is what the pointer meets, yet the selection goes to the object
    // with the button, not to the label.
    EXPECT_EQ(ui.ui().selected().get(), &image->gameObject());
}

TEST_F(PointerRouting, SelectedIsTheLastPressedAndClearedByAPressOnNothing) {
    auto plain = ui.Panel("plain", {100, 100}, {500, 0});
    ui.Click(kCentre);
    EXPECT_EQ(ui.ui().selected().get(), &image->gameObject());
    ui.Click({1460, 540});
    // With no button above it to pass the press to, a panel is selected itself. It is centred at
    // 960 + 500 = 1460.
    EXPECT_EQ(ui.ui().selected().get(), &plain->gameObject());
    ui.Click(kCorner);
    EXPECT_TRUE(ui.ui().selected().empty());
}

TEST_F(PointerRouting, ADestroyedCanvasLeavesAnEmptyDrawList) {
    ui.Frame();
    // Shows that there was a picture to lose; without this check the empty list at the end would
    // prove little.
    EXPECT_FALSE(ui.drawList().vertices().empty());
    ui.world.Destroy(ui.canvasObject);
    ui.Frame();
    EXPECT_TRUE(ui.drawList().vertices().empty());
    EXPECT_FALSE(ui.OverInterface(kCentre));
}

}  // namespace
