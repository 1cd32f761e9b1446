// Buttons, sliders, toggles and drop-downs driven by the pointer.

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_test_world.hpp"

namespace {

using pw::Vector2;

// Queues pointer events in a UiTestWorld and lets Frame deliver them to the widgets, while results
// are read right after Click with no further frame. The slider and drop-down fixtures build a
// widget from panels and elements, hook a callback that records each value it is given, and run
// one frame so that the layout is in place before the first press. The tests then compare the
// widget's own value, the parts it moves or tints, and the recorded callbacks. Positions are
// pixels on a 1920 x 1080 screen with y up, so an element offset by (0, 200) is centred at (960,
// 740).
constexpr Vector2 kCentre{960, 540};
constexpr Vector2 kOutside{100, 100};

// ---- Button -------------------------------------------------------------------

using ButtonTest = pwtest::ButtonFixture;

struct Gesture {
    const char* name;
    std::vector<std::pair<pw::InputEvent::Type, Vector2>> frames;  // one event a frame
    // The total expected once the whole gesture has been played.
    int clicks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Gesture;
// a failure then shows the case's name instead of raw bytes.
void PrintTo(const Gesture& c, std::ostream* os) {
    *os << c.name;
}

class ButtonGesture : public ButtonTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ButtonGesture, ClicksOnlyWhenPressAndReleaseAreOnIt) {
    // A frame runs after each event, so press and release reach the button in different frames;
    // the tap test below covers both in one.
    for (const auto& [type, at] : GetParam().frames) {
        if (type == pw::InputEvent::Type::Down) ui.Down(at);
        if (type == pw::InputEvent::Type::Move) ui.Move(at);
        if (type == pw::InputEvent::Type::Up) ui.Up(at);
        ui.Frame();
    }
    EXPECT_EQ(clicks, GetParam().clicks);
}

using T = pw::InputEvent::Type;
// Where the press began and where it ended decide the count, not the path between: dragging away
// and back still gives 1, while a press begun outside gives 0 even though the release is on the
// button. The last argument turns each name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonGesture,
    ::testing::Values(
        Gesture{"PressAndReleaseOn", {{T::Down, kCentre}, {T::Up, kCentre}}, 1},
        Gesture{"ReleasedOutside", {{T::Down, kCentre}, {T::Up, kOutside}}, 0},
        Gesture{"PressedOutside", {{T::Down, kOutside}, {T::Move, kCentre}, {T::Up, kCentre}}, 0},
        Gesture{"DraggedAwayAndBack",
                {{T::Down, kCentre}, {T::Move, kOutside}, {T::Move, kCentre}, {T::Up, kCentre}},
                1}),
    [](const auto& info) { return std::string(info.param.name); });

// Both events wait in the queue for a single frame, so a button that looked only at the pointer's
// state at the end of a frame would miss the press.
TEST_F(ButtonTest, ATapWithinOneFrameClicks) {
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintsWhilePressedAndIgnoresClicksWhenNotInteractable) {
    ui.Down(kCentre);
    ui.Frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint, button->colors.pressed);
    ui.Up(kCentre);
    ui.Frame();
    EXPECT_EQ(image->tint, button->colors.highlighted);  // pointer still over it

    button->SetInteractable(false);
    // Read without a frame in between: the tint must change inside SetInteractable itself.
    EXPECT_EQ(image->tint, button->colors.disabled);
    ui.Click(kCentre);
    // Still the one click from the press and release above; the click on the disabled button added
    // nothing.
    EXPECT_EQ(clicks, 1);
}

// Disabling the button component leaves the image enabled, and the image is what the pointer query
// still finds.
TEST_F(ButtonTest, ADisabledButtonTakesNoClickButItsPictureStillShieldsTheGame) {
    button->SetEnabled(false);
    ui.Click(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui.OverInterface(kCentre));
}

TEST_F(ButtonTest, AnActionMayDestroyItsOwnButton) {
    // Appended to the list that is being run when the click arrives, so the button goes away while
    // its own actions are still being called. The count of 1 shows that the fixture's action ran
    // too.
    button->onClick.push_back([this] { ui.world.Destroy(image->gameObject()); });
    ui.Click(kCentre);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(image.empty());
}

// ---- Slider -------------------------------------------------------------------

// A 400-unit track centred on the screen: x 760..1160 pixels at 1920 x 1080.
struct SliderTest : ::testing::Test {
    pwtest::UiTestWorld ui;
    pw::Ref<pw::Slider> slider;
    pw::Ref<pw::RectTransform> fill, handle;
    // Values passed to onValueChanged, in order; a set that does not notify leaves no entry.
    std::vector<float> changes;

    // The left edge is the screen's centre less half the track: 960 - 400 / 2 = 760.
    static constexpr float kLeft = 760, kWidth = 400;

    void SetUp() override {
        auto track = ui.Panel("slider", {kWidth, 40});
        auto object = track->gameObject().self();
        auto fillArea = ui.Element("fill area", {}, {}, object);
        fillArea->Stretch();
        fill = ui.Element("fill", {}, {}, fillArea->gameObject().self());
        fill->Stretch();
        auto slideArea = ui.Element("handle area", {}, {}, object);
        slideArea->Stretch();
        handle = ui.Element("handle", {20, 0}, {}, slideArea->gameObject().self());
        // Both anchors share x 0 and span y from 0 to 1, so the handle keeps its own width of 20
        // and takes its height from the area around it.
        handle->anchorMin = {0, 0};
        handle->anchorMax = {0, 1};
        handle->gameObject().AddComponent<pw::UiImage>();

        slider = object->AddComponent<pw::Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->SetMaxValue(10);
        // Hooked after the range is set, so that SetMaxValue cannot leave an entry in changes.
        slider->onValueChanged.push_back([this](float v) { changes.push_back(v); });
        ui.Frame();
    }
    // Not clamped, so that a drag can run off the track: 0.26 gives 864, 1.6 gives 1400 and -0.3
    // gives 640.
    static float X(float fraction) { return kLeft + kWidth * fraction; }
};

struct SliderDrag {
    const char* name;
    bool wholeNumbers;
    float pressAt, dragTo;  // fractions of the track
    float afterPress, afterDrag;
};

void PrintTo(const SliderDrag& c, std::ostream* os) {
    *os << c.name;
}

class SliderDragging : public SliderTest, public ::testing::WithParamInterface<SliderDrag> {};

TEST_P(SliderDragging, MapsThePointerToTheRange) {
    const SliderDrag c = GetParam();
    slider->SetWholeNumbers(c.wholeNumbers);
    // The press lands on the track away from the handle, so the value jumps there at once: x 864
    // is 0.26 of the track, which is 2.6 of 10, or 3 in whole numbers.
    ui.Down({X(c.pressAt), 540});
    ui.Frame();
    EXPECT_NEAR(slider->value(), c.afterPress, 1e-4f);
    ui.Move({X(c.dragTo), 600});  // off the track vertically: the drag still follows
    ui.Frame();
    EXPECT_NEAR(slider->value(), c.afterDrag, 1e-4f);
    // Letting go must leave the value where the drag put it.
    ui.Up({X(c.dragTo), 600});
    ui.Frame();
    EXPECT_NEAR(slider->value(), c.afterDrag, 1e-4f);
    ASSERT_FALSE(changes.empty());
    // Compared exactly: the last value announced is the one stored, after rounding and clamping.
    EXPECT_EQ(changes.back(), slider->value());
    // The fill covers the track up to the value and the handle sits there.
    EXPECT_NEAR(fill->anchorMax.x, slider->normalizedValue(), 1e-5f);
    EXPECT_NEAR(handle->worldPosition().x, X(slider->normalizedValue()), 1e-3f);
}

// With whole numbers 2.6 rounds up to 3 and 4.4 down to 4. Past the ends, 1.6 of the track would
// be 16 and is held at 10, and -0.3 would be -3 and is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Drags, SliderDragging,
    ::testing::Values(SliderDrag{"Continuous", false, 0.26f, 0.75f, 2.6f, 7.5f},
                      SliderDrag{"WholeNumbers", true, 0.26f, 0.44f, 3, 4},
                      SliderDrag{"ClampsPastTheRight", false, 0.5f, 1.6f, 5, 10},
                      SliderDrag{"ClampsPastTheLeft", true, 0.5f, -0.3f, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, TakingTheHandleKeepsTheGripInsteadOfJumping) {
    slider->SetValue(5);
    // Moves the handle to the new value before it is pressed.
    ui.Frame();
    // Drops the entry made by SetValue(5), so that the check after the press sees only what the
    // press did.
    changes.clear();
    // The handle spans x 950 to 970 and the press is at 966. Taken as a track position that would
    // be 5.15; instead the offset of 6 is kept, so after the move to 1006 the handle's centre is
    // at 1000, which is 0.6 of the track.
    ui.Down({X(0.5f) + 6, 540});  // inside the 20-unit handle, right of its centre
    ui.Frame();
    EXPECT_TRUE(changes.empty());
    ui.Move({X(0.5f) + 6 + 40, 540});  // a tenth of the track
    ui.Frame();
    EXPECT_NEAR(slider->value(), 6, 1e-4f);
}

TEST_F(SliderTest, ValuesFromCodeAreFittedAndNotifyOnlyOnChange) {
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(25);
    slider->SetValueWithoutNotify(1);
    // The second 4 changes nothing and adds no entry, 25 is cut to 10 before it is announced, and
    // the silent 1 is left out.
    EXPECT_EQ(changes, (std::vector<float>{4, 10}));
    EXPECT_EQ(slider->value(), 1);
    slider->SetMinValue(2);  // re-fits the value, as a move would
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(changes.back(), 2);
}

// ---- Toggle -------------------------------------------------------------------

TEST(Toggle, ClickFlipsItAndShowsTheCheckmarkWhileOn) {
    pwtest::UiTestWorld ui;
    auto box = ui.Panel("toggle", {60, 60});
    auto check = ui.Panel("check", {40, 40}, {}, box->gameObject().self());
    // The checkmark lies over the box's centre, where the clicks land; with this off the pointer
    // passes through it to the box.
    check->raycastTarget = false;
    auto toggle = box->gameObject().AddComponent<pw::Toggle>();
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.push_back([&](bool on) { changes.push_back(on); });
    ui.Frame();
    EXPECT_TRUE(toggle->isOn());
    // Four vertices for each rectangle drawn, so the count tells whether the checkmark is visible.
    EXPECT_EQ(ui.drawList().vertices().size(), 8u);  // box and checkmark

    ui.Click(kCentre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(ui.drawList().vertices().size(), 4u);  // the checkmark is hidden
    ui.Click(kCentre);
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    // One entry for each click. The silent set adds none, and SetIsOn(false) finds the toggle
    // already off.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// ---- Drop-down -----------------------------------------------------------------

struct DropdownTest : ::testing::Test {
    pwtest::UiTestWorld ui;
    pw::Ref<pw::Dropdown> dropdown;
    pw::Ref<pw::Text> caption;
    pw::Ref<pw::UiImage> captionImage;
    pw::Ref<pw::Button> behind;
    std::vector<int> changes;
    int behindClicks = 0;
    static constexpr pw::TextureId kFlag = 7;

    void SetUp() override {
        // A button elsewhere on screen, to see that the open list shields it.
        behind =
            ui.Panel("behind", {200, 100}, {-600, -300})->gameObject().AddComponent<pw::Button>();
        behind->onClick.push_back([this] { ++behindClicks; });

        auto box = ui.Panel("dropdown", {300, 60}, {0, 200});
        auto object = box->gameObject().self();
        caption = ui.Element("label", {200, 60}, {}, object)->gameObject().AddComponent<pw::Text>();
        captionImage = ui.Element("picture", {40, 40}, {120, 0}, object)
                           ->gameObject()
                           .AddComponent<pw::UiImage>();
        dropdown = object->AddComponent<pw::Dropdown>();
        dropdown->captionText = caption;
        dropdown->captionImage = captionImage;
        // Only the last option has a picture, so choosing it must switch the caption image on and
        // the first option must keep it off.
        dropdown->options = {{"Low", {}}, {"Medium", {}}, {"High", kFlag}};
        dropdown->onValueChanged.push_back([this](int v) { changes.push_back(v); });
        ui.Frame();
    }
    // Call only while the list is open, since the items exist only then. The children of the
    // list's panel are in the order of the options.
    Vector2 ItemCentre(int index) {
        auto list = ui.world.Find("Dropdown List");
        EXPECT_TRUE(list);
        auto item = list->FindChild("Panel")->child(static_cast<std::size_t>(index));
        const pw::Vector3 p = item->GetComponent<pw::RectTransform>()->worldPosition();
        return {p.x, p.y - 30};  // its pivot is at its top edge; 60 high
    }
};

TEST_F(DropdownTest, OpensAListUnderItselfAndChoosingClosesIt) {
    EXPECT_EQ(caption->text, "Low");
    EXPECT_FALSE(captionImage->enabled());
    ui.Click({960, 740});
    ASSERT_TRUE(dropdown->isExpanded());
    // The list hangs from the drop-down's bottom edge, 710 pixels up.
    const Vector2 first = ItemCentre(0);
    // The first item's top is 4 below the drop-down's edge, at 706, and its centre 30 further
    // down, at 676.
    EXPECT_NEAR(first.y, 710 - 4 - 30, 1e-3f);

    ui.Click(ItemCentre(2));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(caption->text, "High");
    EXPECT_TRUE(captionImage->enabled());
    EXPECT_EQ(captionImage->texture, kFlag);
    // isExpanded turns false at the click, but the list's object is given one more frame to go.
    ui.Frame();
    EXPECT_FALSE(ui.world.Find("Dropdown List"));
}

TEST_F(DropdownTest, AClickOutsideClosesItWithoutReachingWhatIsBelow) {
    ui.Click({960, 740});
    ASSERT_TRUE(dropdown->isExpanded());
    // No widget lies at this point, so a hit can come only from the blocker; the same query after
    // closing shows that it is gone.
    EXPECT_TRUE(ui.OverInterface({1800, 1000}));  // the blocker covers the screen
    ui.Click({360, 240});                         // over the button behind
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(behindClicks, 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(ui.OverInterface({1800, 1000}));
}

TEST_F(DropdownTest, TheOpenListDrawsOverEveryOtherCanvas) {
    auto top = ui.world.CreateObject("top");
    top->AddComponent<pw::Canvas>()->sortingOrder = 1000;
    // Covers the whole screen at sorting order 1000, so the ray reaches the item only if the list
    // sorts above that.
    ui.Panel("cover", {1920, 1080}, {}, top);
    dropdown->Show();
    EXPECT_EQ(ui.ui().Raycast(ItemCentre(1)).get(),
              ui.world.Find("Dropdown List")->FindChild("Panel")->child(1).get());
}

TEST_F(DropdownTest, ValuesFromCodeAreClampedToTheOptions) {
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text, "Low");
    // 9 is cut to the last index, 2, and announced as such. The silent set adds no entry yet still
    // updates the caption.
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

}  // namespace
