// The keyboard focus over a small screen of widgets: the order Tab walks,
// where the arrows go, what Return does to each kind of widget, when the
// focus shows, and how it follows panels that open and close.

#include "platform/ui/focus_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/scene_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::Key;
using pw::Vector2;

// The screen, centre-relative, 200 x 100 buttons (y up):
//
//     A (-300, 200)    B (0, 200)     C (300, 200)
//     D (-300, 0)      E (0, 0)
//                                     F (300, -60)   (a little lower than E)
//              S: a 400-wide slider at (0, -300)
//
// Laid out in the order A B C D E F S.
struct FocusTest : ::testing::Test {
    pwtest::UiTestWorld ui;
    std::map<std::string, pw::Ref<pw::Selectable>> widgets;
    std::map<std::string, int> clicks;
    pw::Ref<pw::Slider> slider;
    pw::FocusManager& focus = ui.world.Service<pw::FocusManager>();

    void SetUp() override {
        const std::pair<const char*, Vector2> buttons[] = {{"A", {-300, 200}}, {"B", {0, 200}},
                                                           {"C", {300, 200}},  {"D", {-300, 0}},
                                                           {"E", {0, 0}},      {"F", {300, -60}}};
        for (const auto& [name, at] : buttons)
            widgets[name] = AddButton(name, at);
        auto track = ui.Panel("S", {400, 30}, {0, -300});
        slider = track->gameObject().AddComponent<pw::Slider>();
        slider->SetMaxValue(10);
        widgets["S"] = slider;
        focus.SetBase(ui.canvasObject);
        ui.Frame();
    }

    pw::Ref<pw::Button> AddButton(const std::string& name, Vector2 at,
                                  pw::Ref<pw::SceneObject> parent = {}) {
        auto button =
            ui.Panel(name, {200, 100}, at, parent)->gameObject().AddComponent<pw::Button>();
        button->onClick.push_back([this, name] { ++clicks[name]; });
        return button;
    }

    void Key(Key key, bool down) {
        pw::InputEvent e;
        e.type = pw::InputEvent::Type::Key;
        e.key = key;
        e.pressed = down;
        ui.queued.push_back(e);
        ui.Frame();
    }
    void Tap(pw::Key key) {
        Key(key, true);
        Key(key, false);
    }
    void ShiftTap(pw::Key key) {
        Key(Key::Shift, true);
        Tap(key);
        Key(Key::Shift, false);
    }
    // The focus shown, then moved to the named widget with Tab.
    void FocusOn(const std::string& name) {
        Tap(Key::Tab);
        for (int i = 0; i < 10 && Focused() != name; ++i)
            Tap(Key::Tab);
        ASSERT_EQ(Focused(), name);
    }
    std::string Focused() const {
        const pw::Selectable* f = focus.focused();
        return f ? f->gameObject().name() : "<none>";
    }
};

TEST_F(FocusTest, TabWalksInLayoutOrderAndWrapsShiftTabWalksBack) {
    Tap(Key::Tab);  // shows the focus, on the first widget
    std::string walked = Focused();
    for (int i = 0; i < 7; ++i) {
        Tap(Key::Tab);
        walked += Focused();
    }
    EXPECT_EQ(walked, "ABCDEFSA");
    std::string back;
    for (int i = 0; i < 3; ++i) {
        ShiftTap(Key::Tab);
        back += Focused();
    }
    EXPECT_EQ(back, "SFE");
}

struct ArrowCase {
    const char* from;
    pw::Key key;
    const char* to;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.from << " " << pw::KeyName(c.key) << " -> " << c.to;
}

class Arrow : public FocusTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrow, GoesToTheNearestWidgetThatWay) {
    FocusOn(GetParam().from);
    Tap(GetParam().key);
    EXPECT_EQ(Focused(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Arrow,
    ::testing::Values(ArrowCase{"E", Key::Up, "B"}, ArrowCase{"E", Key::Left, "D"},
                      // F sits a little lower than E, C well above: F is the one to the right.
                      ArrowCase{"E", Key::Right, "F"}, ArrowCase{"E", Key::Down, "S"},
                      ArrowCase{"D", Key::Up, "A"}, ArrowCase{"D", Key::Right, "E"},
                      // The slider's end lies under D; F is nearer but far aside.
                      ArrowCase{"D", Key::Down, "S"}, ArrowCase{"S", Key::Up, "E"},
                      ArrowCase{"C", Key::Left, "B"}, ArrowCase{"F", Key::Up, "C"},
                      // Nothing further that way: the focus stays.
                      ArrowCase{"A", Key::Up, "A"}, ArrowCase{"A", Key::Left, "A"},
                      ArrowCase{"C", Key::Right, "C"}),
    [](const auto& info) {
        return std::string(info.param.from) + "_" + pw::KeyName(info.param.key);
    });

TEST_F(FocusTest, ShowsOnTheFirstKeyOnlyAndHidesWhileThePointerIsUsed) {
    EXPECT_FALSE(focus.shown());
    Tap(Key::Down);
    EXPECT_TRUE(focus.shown());
    EXPECT_EQ(Focused(), "A") << "the first key shows the focus without moving it";
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "D");

    ui.Move({100, 100});
    ui.Frame();
    EXPECT_FALSE(focus.shown());
    Tap(Key::Return);
    EXPECT_EQ(clicks["D"], 0) << "a key with the focus hidden presses nothing";
    EXPECT_TRUE(focus.shown());
    Tap(Key::Return);
    EXPECT_EQ(clicks["D"], 1);
}

// The vertices drawn in the outline's dark edge colour, which nothing else
// on this screen uses.
std::vector<pw::Vertex2D> EdgeVertices(const pw::DrawList2D& list) {
    std::vector<pw::Vertex2D> found;
    for (const pw::Vertex2D& v : list.vertices()) {
        if (v.color == pw::FocusManager::kOutlineEdgeColor) found.push_back(v);
    }
    return found;
}

TEST_F(FocusTest, TheOutlineIsDrawnOnlyWhileShownAndAroundTheFocusedWidget) {
    ui.Frame();
    EXPECT_TRUE(EdgeVertices(ui.drawList()).empty());
    Tap(Key::Tab);
    const std::vector<pw::Vertex2D> edge = EdgeVertices(ui.drawList());
    ASSERT_FALSE(edge.empty());
    // Around A, whose centre is (660, 740) on the 1920 x 1080 screen: outside
    // its 200 x 100 box and within the outline's reach of it.
    const float reach = pw::FocusManager::kOutlineReach + 0.01f;
    for (const pw::Vertex2D& v : edge) {
        const float dx = std::abs(v.x - 660), dy = std::abs(v.y - 740);
        EXPECT_TRUE(dx > 100 || dy > 50) << v.x << ", " << v.y;
        EXPECT_LT(dx, 100 + reach) << v.x;
        EXPECT_LT(dy, 50 + reach) << v.y;
    }
    ui.Move({100, 100});
    ui.Frame();
    EXPECT_TRUE(EdgeVertices(ui.drawList()).empty());
}

// A dialog on a canvas drawn later covering the focused widget hides the
// outline (drawn last, it would show through the dialog); the widget's own
// label over its centre does not.
TEST_F(FocusTest, NoOutlineThroughADialogThatCoversTheWidget) {
    ui.Element("Label", {120, 40}, {}, widgets["A"]->gameObject().self())
        ->gameObject()
        .AddComponent<pw::Text>();
    Tap(Key::Tab);
    ASSERT_EQ(Focused(), "A");
    ASSERT_FALSE(EdgeVertices(ui.drawList()).empty()) << "A's label hid the outline";

    auto dialogCanvas = ui.world.CreateObject("DialogCanvas");
    dialogCanvas->AddComponent<pw::Canvas>()->sortingOrder = 10;
    dialogCanvas->AddComponent<pw::RectTransform>();
    auto dialog = ui.Panel("Dialog", {500, 300}, {-300, 200}, dialogCanvas);
    ui.Frame();
    EXPECT_TRUE(EdgeVertices(ui.drawList()).empty()) << "the outline shows through the dialog";
    dialog->gameObject().SetActive(false);
    ui.Frame();
    EXPECT_FALSE(EdgeVertices(ui.drawList()).empty()) << "no outline once the dialog is gone";
}

struct SlideCase {
    const char* name;
    pw::Slider::Direction direction;
    bool whole;
    float max;
    pw::Key key;
    float value;  // from 5
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class SliderKeys : public FocusTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SliderKeys, AlongItsDirectionTheArrowsMoveTheValue) {
    const SlideCase& c = GetParam();
    slider->direction = c.direction;
    slider->SetWholeNumbers(c.whole);
    slider->SetMaxValue(c.max);
    slider->SetValue(5);
    FocusOn("S");
    Tap(c.key);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_EQ(Focused(), "S");
}

using Dir = pw::Slider::Direction;
INSTANTIATE_TEST_SUITE_P(
    Steps, SliderKeys,
    ::testing::Values(
        SlideCase{"RightATenthOfTheRange", Dir::LeftToRight, false, 10, Key::Right, 6},
        SlideCase{"LeftATenthOfTheRange", Dir::LeftToRight, false, 10, Key::Left, 4},
        SlideCase{"ATenthOfAWiderRange", Dir::LeftToRight, false, 20, Key::Right, 7},
        SlideCase{"OneForWholeNumbers", Dir::LeftToRight, true, 100, Key::Right, 6},
        SlideCase{"ReversedRightLowers", Dir::RightToLeft, false, 10, Key::Right, 4},
        SlideCase{"ClampedAtTheEnd", Dir::LeftToRight, false, 5.5f, Key::Right, 5.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusTest, AcrossASliderTheArrowsMoveTheFocus) {
    FocusOn("S");
    slider->SetValue(5);
    Tap(Key::Up);
    EXPECT_EQ(Focused(), "E");
    EXPECT_FLOAT_EQ(slider->value(), 5);
}

TEST_F(FocusTest, ReturnPressesAButtonAndFlipsAToggle) {
    FocusOn("B");
    Tap(Key::Return);
    EXPECT_EQ(clicks["B"], 1);
    EXPECT_EQ(clicks["A"] + clicks["C"], 0);

    auto toggle = ui.Panel("T", {100, 100}, {-600, -300})->gameObject().AddComponent<pw::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    FocusOn("T");
    Tap(Key::Return);
    EXPECT_TRUE(toggle->isOn());
    Tap(Key::Return);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(FocusTest, ReturnStartsEditingAFieldItsOwnReturnEndsItAndTabThenMovesOn) {
    auto box = ui.Panel("N", {400, 60}, {-600, -300});
    auto text = ui.Element("text", {380, 60}, {}, box->gameObject().self())
                    ->gameObject()
                    .AddComponent<pw::Text>();
    auto field = box->gameObject().AddComponent<pw::InputField>();
    field->textComponent = text;
    FocusOn("N");
    EXPECT_FALSE(field->isFocused()) << "focus alone does not start an edit";
    Tap(Key::Return);
    EXPECT_TRUE(field->isFocused());
    // While editing the field takes the keys: Tab does not move the focus.
    Tap(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(Focused(), "N");
    Tap(Key::Return);
    EXPECT_TRUE(field->isFocused()) << "a second edit after Enter";
    Tap(Key::Tab);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(Focused(), "N") << "the Tab that ends the edit is the field's";
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "A");
}

// A panel over the screen with two buttons, opened by A's press and closed
// by its back action.
struct PanelFocusTest : FocusTest {
    pw::Ref<pw::SceneObject> panel;
    pw::Ref<pw::StackedPanel> stacked;

    void SetUp() override {
        FocusTest::SetUp();
        panel = ui.Element("Panel", {800, 400}, {0, 0})->gameObject().self();
        stacked = panel->AddComponent<pw::StackedPanel>();
        stacked->back = [this] { panel->SetActive(false); };
        widgets["P"] = AddButton("P", {-150, 0}, panel);
        widgets["Q"] = AddButton("Q", {150, 0}, panel);
        panel->SetActive(false);
        for (const char* opener : {"A", "C"}) {
            widgets[opener]->gameObject().GetComponent<pw::Button>()->onClick.push_back(
                [this] { panel->SetActive(true); });
        }
        ui.Frame();
    }
};

TEST_F(PanelFocusTest, AnOpenedPanelTakesTheFocusAndGivesItBackToItsOpener) {
    FocusOn("C");
    Tap(Key::Return);
    EXPECT_EQ(Focused(), "P");
    std::string walked;
    for (int i = 0; i < 3; ++i) {
        Tap(Key::Tab);
        walked += Focused();
    }
    EXPECT_EQ(walked, "QPQ") << "Tab stays inside the open panel";
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Q") << "nothing below in the panel; E under it is not reachable";
    ASSERT_TRUE(ui.world.Service<pw::PanelStack>().CloseTop());
    ui.Frame();
    EXPECT_EQ(Focused(), "C");
}

TEST_F(PanelFocusTest, ThePanelsNamedFirstWidgetTakesTheFocus) {
    stacked->firstFocus = widgets["Q"];
    FocusOn("A");
    Tap(Key::Return);
    EXPECT_EQ(Focused(), "Q");
}

TEST_F(PanelFocusTest, APanelOpenedByThePointerGivesTheFocusBackToThePressedButton) {
    FocusOn("E");
    ui.Click({960 + 300, 540 + 200});  // C
    ASSERT_TRUE(panel->activeInHierarchy());
    Tap(Key::Tab);  // shows the focus again
    EXPECT_EQ(Focused(), "P");
    ASSERT_TRUE(ui.world.Service<pw::PanelStack>().CloseTop());
    ui.Frame();
    EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusTest, AFocusedWidgetThatGoesAwayHandsTheFocusToTheNearestOne) {
    // Pressing B hides it (as a buy button gives way to the equip button).
    widgets["B"]->gameObject().GetComponent<pw::Button>()->onClick.push_back(
        [this] { widgets["B"]->gameObject().SetActive(false); });
    FocusOn("B");
    Tap(Key::Return);
    EXPECT_EQ(Focused(), "E") << "E lies 200 below B; A and C lie 300 aside";
}

TEST_F(FocusTest, TheKeysItTakesAreClaimedAndWithNoAreaLeftAlone) {
    Key(Key::Tab, true);
    EXPECT_FALSE(ui.world.input().KeyWentDown(Key::Tab)) << "a walked area claims its keys";
    Key(Key::Tab, false);
    focus.SetBase({});
    ui.Frame();
    for (const pw::Key key : {Key::Tab, Key::Up, Key::Left, Key::Return}) {
        Key(key, true);
        EXPECT_TRUE(ui.world.input().KeyWentDown(key)) << pw::KeyName(key) << " was claimed";
        Key(key, false);
    }
    EXPECT_EQ(focus.focused(), nullptr);
}

}  // namespace
