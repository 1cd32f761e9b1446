// The ACCESSIBILITY page of the settings: each control, pressed by the
// pointer or reached with Tab and pressed with Return, changes its access
// setting and raises the revision the controls file saves on; the size
// stops at its ends without a change, and the back key closes the page
// back to the settings.

#include <string>

#include "menu_fixture.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/menu/access_panel.hpp"

namespace menutest {
namespace {

namespace access = scenes::menu;

class AccessPanel : public FrontEndTest {
  protected:
    void OpenPage() {
        OpenMenu();
        ASSERT_TRUE(Press("switchSettings"));
        Run(0.2);
        ASSERT_TRUE(Press(access::kAccessOpen));
        Run(0.2);
        ASSERT_TRUE(Shown(access::kAccessPanel));
    }
    pw::AccessSettings& settings() { return world->Service<pw::AccessSettings>(); }
    std::string Focused() {
        const pw::Selectable* f = world->Service<pw::FocusManager>().focused();
        return f ? f->gameObject().name() : "<none>";
    }
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 30; ++i) {
            if (world->Service<pw::FocusManager>().shown() && Focused() == name) return true;
            Tap(pw::Key::Tab);
        }
        return false;
    }
};

struct ControlCase {
    const char* control;
    // The settings as they are after one press from the defaults.
    int interfaceScale;
    bool colourBlind, reduceFlashing, cameraShake;
};
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.control;
}

enum class By { Pointer, Keyboard };
void PrintTo(By by, std::ostream* os) {
    *os << (by == By::Pointer ? "Pointer" : "Keyboard");
}

class AccessControl : public AccessPanel,
                      public ::testing::WithParamInterface<std::tuple<ControlCase, By>> {};

TEST_P(AccessControl, OnePressChangesItsSettingAndTheRevision) {
    const auto& [c, by] = GetParam();
    OpenPage();
    if (HasFatalFailure()) return;
    const int before = settings().revision;
    if (by == By::Pointer) {
        ASSERT_TRUE(Press(c.control));
    } else {
        ASSERT_TRUE(TabTo(c.control));
        Tap(pw::Key::Return);
    }
    Frame();
    EXPECT_EQ(settings().interfaceScale, c.interfaceScale);
    EXPECT_EQ(settings().colourBlindPalette, c.colourBlind);
    EXPECT_EQ(settings().reduceFlashing, c.reduceFlashing);
    EXPECT_EQ(settings().cameraShake, c.cameraShake);
    EXPECT_GT(settings().revision, before);
    EXPECT_TRUE(Shown(access::kAccessPanel)) << "the page stays open";
}

// From the defaults: 100 %, usual colours, usual flashes, shake on.
const ControlCase kControls[] = {
    {access::kScaleSmaller, 75, false, false, true},
    {access::kScaleLarger, 125, false, false, true},
    {access::kColourBlindToggle, 100, true, false, true},
    {access::kReduceFlashingToggle, 100, false, true, true},
    {access::kCameraShakeToggle, 100, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(EachControl, AccessControl,
                         ::testing::Combine(::testing::ValuesIn(kControls),
                                            ::testing::Values(By::Pointer, By::Keyboard)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).control;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name + (std::get<1>(info.param) == By::Pointer ? "_Pointer"
                                                                                   : "_Keyboard");
                         });

TEST_F(AccessPanel, TheSizeStopsAtItsEndsWithoutARevision) {
    OpenPage();
    if (HasFatalFailure()) return;
    struct End {
        const char* button;
        int limit;
    };
    for (const End end : {End{access::kScaleSmaller, pw::AccessSettings::kMinInterfaceScale},
                          End{access::kScaleLarger, pw::AccessSettings::kMaxInterfaceScale}}) {
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(Press(end.button)) << end.button;
            Frame();
        }
        EXPECT_EQ(settings().interfaceScale, end.limit) << end.button;
        const int revision = settings().revision;
        ASSERT_TRUE(Press(end.button));
        Frame();
        EXPECT_EQ(settings().revision, revision) << end.button << " past its end";
    }
}

// At 1920 x 1080 a unit is a pixel: the page's 1000 x 820 box, with the
// focus outline's 15 units round it and a 24-unit margin, has 540 - 24 =
// 516 units of half height for its 410 + 15: 516 / 425 = 1.214, so it grows
// to 121 %; the screen's own layout stays at 100 %.
TEST_F(AccessPanel, TheSizeLinesSayWhatTheWindowHolds) {
    OpenPage();
    if (HasFatalFailure()) return;
    struct Step {
        const char* press;
        const char* size;
        const char* note;
    };
    const Step steps[] = {
        {access::kScaleSmaller, "Interface size 75 %", ""},
        {access::kScaleLarger, "Interface size 100 %", ""},
        {access::kScaleLarger, "Interface size 125 %", "This window holds 121 %"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(Press(step.press));
        Run(0.1);
        EXPECT_EQ(TextOf(access::kScaleText), step.size);
        EXPECT_EQ(TextOf(access::kScaleNote), step.note);
    }
}

TEST_F(AccessPanel, TheBackKeyClosesThePageBackToTheSettings) {
    OpenPage();
    if (HasFatalFailure()) return;
    Tap(pw::Key::Escape);
    Run(0.1);
    EXPECT_FALSE(Shown(access::kAccessPanel));
    EXPECT_TRUE(Shown("panelSettings"));
    OpenPage();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Press(access::kAccessBack));
    Run(0.1);
    EXPECT_FALSE(Shown(access::kAccessPanel));
    EXPECT_TRUE(Shown("panelSettings"));
}

}  // namespace
}  // namespace menutest
