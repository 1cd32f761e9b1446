// The Arcade level list: which buttons open, which wheel spins, and the
// start of the chosen level.

#include "menu_fixture.hpp"
#include "platform/core/transform.hpp"
#include "platform/sdk/game_services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenery/rotate.hpp"

namespace menutest {
namespace {

// A stored value n opens levels 1 to n + 1, held between 1 and 20: 5 opens six, 20 still opens
// twenty. Since -1 stands for no stored value, it cannot serve as a stored one here.
struct UnlockCase {
    int stored;  // "unlock_level"; -1 for none stored
    int open;    // buttons open (level 1 up to this one)
};

void PrintTo(const UnlockCase& c, std::ostream* os) {
    if (c.stored == -1) {
        *os << "nothing stored";
    } else {
        *os << "unlock_level " << c.stored;
    }
}

class LevelList : public FrontEndTest, public ::testing::WithParamInterface<UnlockCase> {
  protected:
    // The flag has to be set before the menu is built, as that is when the menu is told to come up
    // on the level list.
    void ShowList() {
        GameManager::Instance().next_level = true;
        OpenMenu();
        Frame();
    }
    // Levels count from 1 and the vector from 0, so level must be 1 to the size of the list.
    pw::SceneObject& button(int level) { return *levels().levels[level - 1]; }
    bool IsOpen(int level) { return button(level).GetComponent<pw::Button>()->interactable(); }
    // Asks whether the wheel's component is enabled, not whether the picture has moved; the
    // rotation has its own test below.
    bool Spins(int level) {
        auto wheel = button(level).FindChild(LevelsScript::kWheelChild);
        return wheel->GetComponent<LevelsScript::Wheel>()->enabled();
    }
    // Looks at the child's own active flag, whatever the state of the panels above it.
    bool NumberShown(int level) {
        return button(level).FindChild(LevelsScript::kNumberChild)->activeSelf();
    }
    // The text of a label below `object`, by the names on the way down.
    static std::string Label(pw::SceneObject& object, std::initializer_list<const char*> path) {
        pw::SceneObject* at = &object;
        for (const char* name : path) {
            auto child = at ? at->FindChild(name) : pw::Ref<pw::SceneObject>{};
            at = child.get();
        }
        auto text = at ? at->GetComponent<pw::Text>() : pw::Ref<pw::Text>{};
        return text ? text->text : "<none>";
    }
};

TEST_P(LevelList, OpensTheUnlockedLevelsAndSpinsOnlyTheLastWheel) {
    const UnlockCase& c = GetParam();
    if (c.stored != -1) prefs().SetInt(PrefKeys::unlock_level, c.stored);
    ShowList();
    // Stops here on a wrong count, because the loop indexes all twenty entries.
    ASSERT_EQ(levels().levels.size(), 20u);
    for (int level = 1; level <= 20; ++level) {
        const bool open = level <= c.open;
        EXPECT_EQ(IsOpen(level), open) << "level " << level;
        EXPECT_EQ(NumberShown(level), open) << "level " << level;
        // With 5 stored, level 6 alone spins: levels 1 to 5 are open but still, and 7 onwards are
        // locked and still.
        EXPECT_EQ(Spins(level), level == c.open) << "level " << level;
        // A locked level still shows its number, with a lock.
        auto lock = button(level).FindChild(LevelsScript::kLockChild);
        ASSERT_TRUE(lock) << "level " << level;
        EXPECT_EQ(lock->activeSelf(), !open) << "level " << level;
        // An open level's number is read from the number child. On a locked level that child is
        // inactive, so the number comes from the lock's own label.
        const auto number =
            open ? Label(button(level), {LevelsScript::kNumberChild}) : Label(*lock, {"Number"});
        EXPECT_EQ(number, std::to_string(level));
    }
}

// Every level shows the slingshot it asks for, by the name its store card
// gives it: the first for levels 1-7, the second for 8-14, the third for
// 15-20.
TEST_F(LevelList, ShowsTheSlingshotEachLevelNeeds) {
    // Nothing is stored, so only level 1 is open and the slingshot names are checked on locked
    // levels too.
    ShowList();
    pw::SceneObject& store = *menu().ShopPanel;
    for (int level = 1; level <= 20; ++level) {
        // The boundaries are 7 to 8 and 14 to 15: level 7 needs card 1, level 8 card 2, level 15
        // card 3.
        const int needed = level <= 7 ? 1 : level <= 14 ? 2 : 3;
        const std::string card = "Card" + std::to_string(needed);
        const std::string cardName = Label(store, {"Box", card.c_str(), "Name"});
        ASSERT_NE(cardName, "<none>");
        EXPECT_EQ(Label(button(level), {LevelsScript::kSlingshotChild, "Name"}), cardName)
            << "level " << level;
    }
}

// The values cover nothing stored, the lowest value, a middle one, and 20, where there is no level
// 21 left to open.
INSTANTIATE_TEST_SUITE_P(Values, LevelList,
                         ::testing::Values(UnlockCase{-1, 1}, UnlockCase{0, 1}, UnlockCase{5, 6},
                                           UnlockCase{20, 20},
                                           // A negative value would lock level 1 away.
                                           UnlockCase{-4, 1}));

TEST_F(FrontEndTest, TheSpinningWheelTurnsAndTheOthersStayStill) {
    // 2 stored makes level 3 the last open one. Level 2 is open as well, so its still wheel shows
    // that being open is not enough to spin.
    prefs().SetInt(PrefKeys::unlock_level, 2);
    GameManager::Instance().next_level = true;
    OpenMenu();
    auto& list = levels();
    auto wheelOf = [&](int level) { return list.levels[level - 1]->FindChild("Wheel"); };
    const auto spinning = wheelOf(3)->transform().localRotation();
    const auto still = wheelOf(2)->transform().localRotation();
    // Ten frames are 0.2 seconds of game time.
    Frames(10);
    EXPECT_NE(wheelOf(3)->transform().localEulerAngles().z, spinning.eulerAngles().z);
    EXPECT_EQ(wheelOf(2)->transform().localEulerAngles().z, still.eulerAngles().z);
}

TEST_F(FrontEndTest, ALevelButtonStartsThatLevelBehindTheCoverAndOnlyOnce) {
    // Opens levels 1 to 6, so the later choice of level 5 is not turned down merely for being
    // locked.
    prefs().SetInt(PrefKeys::unlock_level, 5);
    prefs().SetInt(PrefKeys::SlingShot, 1);
    GameManager::Instance().next_level = true;
    OpenMenu();
    ASSERT_TRUE(Press("Level3"));
    EXPECT_EQ(GameManager::Instance().selected_level, 3);
    EXPECT_TRUE(Shown(menu().LoadingScreen));
    // A second choice while the first loads is ignored.
    levels().Level(5);
    EXPECT_EQ(GameManager::Instance().selected_level, 3);
    // Allows at most five frames for the load, far below RunUntil's usual 600.
    ASSERT_TRUE(RunUntil([&] { return scene() == "1_Arcade"; }, 5));
    Frames(2);
    EXPECT_EQ(GameManager::Instance().selected_level, 3);
    EXPECT_EQ(TextOf("LevelNameText"), "Level 3 Starts");
    // Counted from the log because a second load of the same scene would leave the active scene's
    // name unchanged.
    int arcadeLoads = 0;
    for (const auto& line : log.lines())
        arcadeLoads += line.text == "scene: 1_Arcade";
    EXPECT_EQ(arcadeLoads, 1);
}

TEST_F(FrontEndTest, ALockedLevelCannotBeChosen) {
    GameManager::Instance().next_level = true;
    OpenMenu();
    // The press itself succeeds: a locked button still has a point to tap, so the checks below
    // cover a tap that was really made.
    ASSERT_TRUE(Press("Level2"));
    // Leaves time for a wrongly started load to show itself.
    Frames(3);
    EXPECT_EQ(scene(), "0_Menu");
    EXPECT_EQ(GameManager::Instance().selected_level, 0);
}

// A provider that says the player is signed in and records reports.
class SignedIn : public pw::GameServices {
  public:
    bool IsAuthenticated() const override { return true; }
    // Answers inside the call, before the caller's next line runs; done may be empty.
    void ReportProgress(const std::string& id, double progress,
                        std::function<void(bool)> done) override {
        reports.push_back({id, progress});
        if (done) done(true);
    }
    std::vector<std::pair<std::string, double>> reports;
};

TEST_F(FrontEndTest, TheListReportsTheArcadeAchievementOnlyToASignedInPlayer) {
    GameManager::Instance().next_level = true;
    OpenMenu();
    // The world's first services keep no list of reports, so the log is the evidence here.
    EXPECT_FALSE(log.contains("achievement reported"));

    auto services = std::make_shared<SignedIn>();
    // The provider belongs to this world, so the menu is opened again in it; NewWorld would drop
    // the provider.
    world->SetService<pw::GameServices>(services);
    GameManager::Instance().next_level = true;
    OpenMenu();
    // Exactly one report, so opening the list once does not repeat it.
    ASSERT_EQ(services->reports.size(), 1u);
    EXPECT_EQ(services->reports[0].first, "pellwick_achievement_arcade_mode");
    EXPECT_EQ(services->reports[0].second, 100.0);
}

}  // namespace
}  // namespace menutest
