// The controls card in the three game scenes as a new player meets them:
// on the first visit of each mode it stands over the field until the first
// throw, it never comes back on a later run of the game on the same data
// folder, and the pause panel calls it back. The controls it names do what
// it says.

#include "match/controls_card.hpp"

#include <fstream>

#include "match/game_controller.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "persistence/controls_file.hpp"
#include "persistence/controls_format.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "slingshot/arrow.hpp"

namespace menutest {
namespace {

struct ModeCase {
    const char* scene;
    const char* skipHelpKey;
    int mode;
    int slingshot;  // the one the scene asks for
    bool startPanel;
};

const ModeCase kModes[] = {
    {"1_Arcade", PrefKeys::ArcadeSkipHelp, 1, 1, true},
    {"2_TimeAttack", PrefKeys::TimeSkipHelp, 2, 2, false},
    {"3_DistanceKing", PrefKeys::DistanceSkipHelp, 3, 3, false},
};

class ControlsCardTest : public FrontEndTest {
  protected:
    // Opens the mode's scene with its slingshot equipped.
    void Enter(const ModeCase& c) {
        GameManager::Instance().selected_level = 1;
        prefs().SetInt(PrefKeys::SlingShot, c.slingshot);
        prefs().SetInt(c.skipHelpKey, c.startPanel ? 0 : 1);
        Open(c.scene);
        Frame();
        if (c.startPanel) {
            // The start panel comes first and the card waits behind it.
            EXPECT_FALSE(CardShown()) << c.scene;
            ASSERT_TRUE(Press("StartPlay"));
            Frame();
        }
    }
    ControlsCard& guide() { return *world->FindComponent<ControlsCard>(); }
    bool CardShown() { return Shown(guide().Card); }
    // The card's middle, where a player's thumb may well land.
    pw::ViewportPoint OnTheCard() {
        const auto rect = guide().Card->GetComponent<pw::RectTransform>();
        const pw::Vector3 centre = rect->worldPosition();
        const pw::Screen& screen = world->Service<pw::Screen>();
        return {centre.x / static_cast<float>(screen.width),
                centre.y / static_cast<float>(screen.height)};
    }
    // A pull held `seconds` and released; the number of stones it threw.
    int Pull(double seconds) {
        int throws = 0;
        const auto token = Arrow::OnThrow.Subscribe([&] { ++throws; });
        const pw::ViewportPoint at = OnTheCard();
        Pointer(pw::InputEvent::Type::Down, at);
        Pointer(pw::InputEvent::Type::Move, {at.x - 0.02f, at.y - 0.03f});
        Run(seconds);
        shownWhilePulling = CardShown();
        Pointer(pw::InputEvent::Type::Up, {at.x - 0.02f, at.y - 0.03f});
        Frame();
        Arrow::OnThrow.Unsubscribe(token);
        return throws;
    }
    bool shownWhilePulling = false;
};

TEST_F(ControlsCardTest, ShownOnEachModesFirstVisitUntilTheFirstThrowAndNeverAgain) {
    // The modes one after the other on one install: each has its own first throw.
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.scene);
        Enter(c);
        ASSERT_TRUE(CardShown());
        // A pull may start on it, and the card steps aside while it lasts;
        // a tap too short to throw brings it back.
        EXPECT_EQ(Pull(0.3), 0);
        EXPECT_FALSE(shownWhilePulling);
        EXPECT_TRUE(CardShown());
        EXPECT_EQ(Pull(0.7), 1);
        EXPECT_FALSE(CardShown());
        Run(3.0);
        EXPECT_FALSE(CardShown());
    }
    // The game started again on the same data folder.
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.scene);
        NewWorld();
        Enter(c);
        Run(1.0);
        EXPECT_FALSE(CardShown());
        EXPECT_EQ(prefs().GetInt(ControlsCard::SeenKeyFor(c.mode)), 1);
    }
}

TEST_F(ControlsCardTest, ThePausePanelCallsItBack) {
    for (const bool firstVisit : {true, false}) {
        SCOPED_TRACE(firstVisit ? "first visit" : "later visit");
        NewWorld();
        if (!firstVisit) prefs().SetInt(ControlsCard::SeenKeyFor(1), 1);
        Enter(kModes[0]);
        EXPECT_EQ(CardShown(), firstVisit);
        ASSERT_TRUE(Press("TogglePause"));
        EXPECT_FALSE(CardShown());
        ASSERT_TRUE(Press("Show_Controls"));
        EXPECT_TRUE(CardShown());
        // Over the pause panel it takes the pointer and has its own way out.
        EXPECT_FALSE(Pressable("sensivitySlider"));
        ASSERT_TRUE(Press("Hide_Controls"));
        EXPECT_FALSE(CardShown());
        EXPECT_TRUE(Pressable("sensivitySlider"));
        // Resuming with the card up puts it away; before the first throw
        // it is back beside the field.
        ASSERT_TRUE(Press("Show_Controls"));
        Tap(pw::Key::Escape);
        EXPECT_EQ(GameController::data->gameState, GameController::State::InGame);
        EXPECT_FALSE(Pressable("Hide_Controls"));
        EXPECT_EQ(CardShown(), firstVisit);
    }
}

// What the card says of the camera, Escape and R holds in a level.
TEST_F(ControlsCardTest, TheControlsItNamesWork) {
    Enter(kModes[0]);
    const bool firstPerson = GameController::data->fpvMode;
    ASSERT_TRUE(Press("SwitchViewMode"));
    EXPECT_NE(GameController::data->fpvMode, firstPerson);
    Tap(pw::Key::Escape);
    EXPECT_EQ(GameController::data->gameState, GameController::State::Paused);
    Tap(pw::Key::Escape);
    EXPECT_EQ(GameController::data->gameState, GameController::State::InGame);
    ASSERT_EQ(Pull(0.7), 1);
    ASSERT_TRUE(RunUntil(
        [&] { return world->FindComponent<ControllerArcade>()->currentArrowsCount == 2; }));
    // R: the level from its start, with all its stones and its start panel.
    const GameController* before = GameController::data.get();
    Tap(pw::Key::R);
    Frames(2);
    EXPECT_NE(GameController::data.get(), before);
    EXPECT_EQ(scene(), "1_Arcade");
    EXPECT_EQ(world->FindComponent<ControllerArcade>()->currentArrowsCount, 3);
    EXPECT_TRUE(Pressable("StartPlay"));
}

// The card's key and pad lines name what the player bound, read from the
// controls file when the game starts.
TEST_F(ControlsCardTest, NamesTheKeysAndButtonsAsBound) {
    ControlsRecord rebound;
    pw::InputBindings& b = rebound.bindings;
    b[pw::Action::Pull] = {{pw::Key::K}, {pw::PadButton::X}, {}};
    b[pw::Action::AimUp].keys = {pw::Key::W};
    b[pw::Action::AimDown].keys = {pw::Key::S};
    b[pw::Action::AimLeft].keys = {pw::Key::A};
    b[pw::Action::AimRight].keys = {pw::Key::D};
    b[pw::Action::View] = {{pw::Key::B}, {pw::PadButton::LeftShoulder}, {}};
    ControlsRecord toggled;
    toggled.access.togglePull = true;
    const struct {
        const char* name;
        ControlsRecord record;
        const char* keys;
        const char* pad;
    } cases[] = {
        {"defaults", ControlsRecord{}, "Keys: hold SPACE, arrows aim, V views",
         "Pad: hold RT or A, stick aims, Y views"},
        {"rebound", rebound, "Keys: hold K, W/S/A/D aim, B views",
         "Pad: hold X, stick aims, LB views"},
        {"toggled", toggled, "Keys: tap SPACE, arrows aim, V views",
         "Pad: tap RT or A, stick aims, Y views"},
    };
    for (const auto& c : cases) {
        NewWorld();
        std::ofstream(dir.file(ControlsFile::kFileName)) << EncodeControls(c.record);
        Enter(kModes[0]);
        EXPECT_EQ(TextOf("Line6"), c.keys) << c.name;
        EXPECT_EQ(TextOf("Line7"), c.pad) << c.name;
    }
}

}  // namespace
}  // namespace menutest
