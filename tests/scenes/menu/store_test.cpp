// The store (buy, equip, the low-coins panel) and the slingshot check of the
// game scenes, with the way from a game scene to the store and back.

#include <gmock/gmock.h>

#include <cctype>

#include "frontend/sling_shot_selected.hpp"
#include "frontend/store_focus.hpp"
#include "menu_fixture.hpp"
#include "platform/storage/storage_test_helpers.hpp"
#include "scenes/kit/sling_rig.hpp"
#include "scenes/kit/slingshot_check.hpp"
#include "slingshot/arrow.hpp"
#include "support/as_nobody.hpp"

#include <filesystem>
#include <ostream>
#include <string>

namespace menutest {
namespace {

class Store : public FrontEndTest {
  protected:
    void OpenStore(int coins) {
        prefs().SetInt(PrefKeys::TotalCash, coins);
        // The file holds the balance before the test goes on.
        ASSERT_TRUE(prefs().Flush());
        OpenMenu();
        ASSERT_TRUE(Press("Button_Shop_Open"));
    }
    // A purchase is written off the game's thread: waits for the file's
    // answer, then runs the frame that shows it.
    void Settle() {
        prefs().Flush();
        Frame();
    }
    std::string Labels() {
        StoreScript& s = store();
        return TextOf(s.Buy1SlingText) + "/" + TextOf(s.Buy2SlingText) + "/" +
               TextOf(s.Buy3SlingText);
    }
};

struct BuyCase {
    int coins;
    const char* button;
    int coinsAfter;
    bool bought;
};

void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.coins << " coins, " << c.button;
}

class Buying : public Store, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, ChargesThePriceOrShowsTheLowCoinsPanel) {
    const BuyCase& c = GetParam();
    const bool second = std::string(c.button) == "Buy2SlingButton";
    const char* key = second ? PrefKeys::Sling2Buy : PrefKeys::Sling3Buy;
    OpenStore(c.coins);
    ASSERT_TRUE(Press(c.button));
    Settle();
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), c.coinsAfter);
    EXPECT_EQ(prefs().GetInt(key), c.bought ? 1 : 0);
    EXPECT_EQ(Shown(c.button), !c.bought);
    EXPECT_EQ(Shown(store().Low_Coins_Panel), !c.bought);
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlingShot), 0) << "buying does not equip";
    Frame();
    // The equip button stands in the buy button's place once it is bought.
    const char* equip = second ? "UseSling2" : "UseSling3";
    EXPECT_EQ(Shown(equip), c.bought);
    EXPECT_EQ(TextOf(store().Cash_text), std::to_string(c.coinsAfter));
    if (!c.bought) {
        ASSERT_TRUE(Press("Ok_Btn_Low_Coins"));
        EXPECT_FALSE(Shown(store().Low_Coins_Panel));
    }
}

// The prices are 300 and 600. 299 and 599 are one coin short and leave the balance alone, 300 is
// exactly enough and leaves 0, and 650 leaves 50.
INSTANTIATE_TEST_SUITE_P(Values, Buying,
                         ::testing::Values(BuyCase{299, "Buy2SlingButton", 299, false},
                                           BuyCase{300, "Buy2SlingButton", 0, true},
                                           BuyCase{650, "Buy3SlingButton", 50, true},
                                           BuyCase{599, "Buy3SlingButton", 599, false}));

TEST_F(Store, TwoPressesInOneFrameChargeOnce) {
    OpenStore(1000);
    store().BuySling2();
    store().BuySling2();
    Settle();
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 700);
    EXPECT_EQ(prefs().GetInt(PrefKeys::Sling2Buy), 1);
}

TEST_F(Store, EquipsOnlyWhatIsOwnedAndTheLabelsFollow) {
    OpenStore(0);
    EXPECT_EQ(Labels(), "Equip/Equip/Equip");
    // The buy button lies over the equip button of an unbought slingshot.
    EXPECT_FALSE(Pressable("UseSling2"));
    // The covered buttons cannot be pressed, so the methods are called directly to show that they
    // check ownership themselves.
    store().UseSling2();
    store().UseSling3();
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlingShot), 0);
    EXPECT_EQ(Labels(), "Equip/Equip/Equip");
    // The first slingshot needs no purchase and can be equipped with 0 coins.
    ASSERT_TRUE(Press("UseSling1"));
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlingShot), 1);
    EXPECT_EQ(Labels(), "Equipped/Equip/Equip");
}

struct EquipCase {
    const char* name;
    bool ownsSecond, ownsThird;
    int use;       // the equip button pressed: 2 or 3
    int equipped;  // the slingshot equipped afterwards (0: none)
};

void PrintTo(const EquipCase& c, std::ostream* os) {
    *os << c.name;
}

class Equipping : public Store, public ::testing::WithParamInterface<EquipCase> {};

// Each equip button asks for its own slingshot's purchase, not another's.
TEST_P(Equipping, EachSlingshotIsEquippedOnlyWhenItIsOwned) {
    const EquipCase& c = GetParam();
    prefs().SetInt(PrefKeys::Sling2Buy, c.ownsSecond ? 1 : 0);
    prefs().SetInt(PrefKeys::Sling3Buy, c.ownsThird ? 1 : 0);
    OpenStore(0);
    if (c.use == 2) {
        store().UseSling2();
    } else {
        store().UseSling3();
    }
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlingShot), c.equipped);
}

INSTANTIATE_TEST_SUITE_P(Rule, Equipping,
                         ::testing::Values(EquipCase{"ThirdWithOnlyTheSecond", true, false, 3, 0},
                                           EquipCase{"ThirdWithOnlyTheThird", false, true, 3, 3},
                                           EquipCase{"SecondWithOnlyTheThird", false, true, 2, 0},
                                           EquipCase{"SecondWithOnlyTheSecond", true, false, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Store, AStoreOpenedLaterShowsWhatWasBoughtAndEquipped) {
    prefs().SetInt(PrefKeys::Sling2Buy, 1);
    prefs().SetInt(PrefKeys::SlingShot, 2);
    OpenStore(0);
    EXPECT_FALSE(Shown("Buy2SlingButton"));
    EXPECT_TRUE(Shown("Buy3SlingButton"));
    EXPECT_EQ(Labels(), "Equip/Equipped/Equip");
    // The press succeeds only because the buy button no longer lies on top.
    ASSERT_TRUE(Press("UseSling2"));
}

// A disk that refuses the purchase's write (full, read-only, locked): the
// store says so on its error panel, the player keeps the coins, the buy
// button stays and no slingshot is owned, in memory or in the file.
TEST_F(Store, APurchaseTheDiskRefusesIsRefusedWithANotice) {
    OpenStore(500);
    {
        pwtest::FileSizeLimit diskFull(0);
        ASSERT_TRUE(Press("Buy2SlingButton"));
        Settle();
    }
    EXPECT_TRUE(Shown(store().Store_Error_Panel));
    EXPECT_TRUE(Shown("Buy2SlingButton"));
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 500);
    EXPECT_EQ(prefs().GetInt(PrefKeys::Sling2Buy), 0);
    EXPECT_EQ(TextOf(store().Cash_text), "500");
    EXPECT_TRUE(log.contains("could not be saved"));
    ASSERT_TRUE(Press("Ok_Btn_Store_Error"));
    EXPECT_FALSE(Shown(store().Store_Error_Panel));
    // Nothing of it is written later either.
    ASSERT_TRUE(prefs().Flush());
    auto file = pw::PreferenceStore::Open(dir.file("preferences.db"));
    EXPECT_EQ(file->GetInt(PrefKeys::TotalCash), 500);
    EXPECT_EQ(file->GetInt(PrefKeys::Sling2Buy), 0);
    // Once the disk takes writes again, the same button buys it.
    ASSERT_TRUE(Press("Buy2SlingButton"));
    Settle();
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 200);
    EXPECT_FALSE(Shown("Buy2SlingButton"));
}

// The same on a data folder the player cannot write (run as an unprivileged
// user: root writes anywhere). The game in it is a run of its own.
TEST_F(Store, APurchaseInAReadOnlyFolderIsRefusedAndTheCoinsKept) {
    OpenStore(500);
    ASSERT_TRUE(prefs().Flush());
    namespace fs = std::filesystem;
    fs::permissions(dir.file("preferences.db"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    bool passed = false;
    const bool ran = pwtest::RunAsNobody(
        [&] {
            // The forked copy of this run's world has no writer thread: leave it be.
            (void)world.release();
            NewWorld();
            OpenMenu();
            if (!Press("Button_Shop_Open") || !Press("Buy2SlingButton")) return false;
            Settle();
            return Shown(store().Store_Error_Panel) && Shown("Buy2SlingButton") &&
                   prefs().GetInt(PrefKeys::TotalCash) == 500 &&
                   prefs().GetInt(PrefKeys::Sling2Buy) == 0 && TextOf(store().Cash_text) == "500";
        },
        &passed);
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(dir.file("preferences.db"), fs::perms::owner_read | fs::perms::owner_write);
    if (!ran) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_TRUE(passed);
    auto file = pw::PreferenceStore::Open(dir.file("preferences.db"));
    EXPECT_EQ(file->GetInt(PrefKeys::TotalCash), 500);
    EXPECT_EQ(file->GetInt(PrefKeys::Sling2Buy), 0);
}

TEST_F(Store, HomeLeavesTheStoreAndClosingItAfterwardsOnlyHidesIt) {
    // A store value of 1 makes the menu open with the shop showing, as after a visit from a game
    // scene.
    GameManager::Instance().store = 1;
    GameManager::Instance().game_mode = 3;
    OpenMenu();
    EXPECT_TRUE(Shown(menu().ShopPanel));
    ASSERT_TRUE(Press("Back_Home_From_Shop"));
    EXPECT_FALSE(Shown(menu().ShopPanel));
    // Home clears the request. Were it still set, the close button below could lead back to a game
    // scene instead of just hiding the shop.
    EXPECT_EQ(GameManager::Instance().store, 0);
    ASSERT_TRUE(Press("Button_Shop_Open"));
    ASSERT_TRUE(Press("Button_Shop_Close"));
    Frames(2);
    EXPECT_EQ(scene(), "0_Menu");
    EXPECT_FALSE(Shown(menu().ShopPanel));
}

// The slingshot check in the Arcade scene, by level and equipped slingshot.
struct CheckCase {
    int level;
    // 0 stands for no slingshot equipped, so none of the three models is shown.
    int equipped;
    const char* message;  // nullptr: no panel
    int picture;          // 1-3, 0 for none
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << "level " << c.level << ", slingshot " << c.equipped << " equipped";
}

class ArcadeCheck : public FrontEndTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ArcadeCheck, ShowsTheEquippedModelAndAsksForTheLevelsSlingshot) {
    const CheckCase& c = GetParam();
    prefs().SetInt(PrefKeys::ArcadeSkipHelp, 1);
    prefs().SetInt(PrefKeys::SlingShot, c.equipped);
    GameManager::Instance().selected_level = c.level;
    // The scene played before was another mode: the check must not read it.
    GameManager::Instance().game_mode = 3;
    Open("1_Arcade");
    // The component is fetched through its object and tested for null before its fields are read.
    auto* check = Hidden<SlingShotSelected>(world->Find("SlingShotSelected"));
    ASSERT_NE(check, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Shown(check->Slingshot[i]), c.equipped == i + 1) << "model " << i + 1;
    // The panel appears exactly when the case has a message; a fitting slingshot leaves the game's
    // buttons within reach.
    EXPECT_EQ(Shown(check->Error_Panel), c.message != nullptr);
    if (c.message) {
        EXPECT_EQ(TextOf(check->Error_Text), c.message);
        const pw::Ref<pw::SceneObject> pictures[] = {check->Image1, check->Image2, check->Image3};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown(pictures[i]), c.picture == i + 1) << "picture " << i + 1;
        // The panel takes the pointer: the game's own buttons are out of reach.
        EXPECT_FALSE(Pressable("TogglePause"));
    } else {
        EXPECT_TRUE(Pressable("TogglePause"));
    }
}

constexpr const char* kFirst = "Please Go To Store And Choose The First Slingshot To Continue.";
constexpr const char* kSecond = "Please Go To Store And Choose The Second Slingshot To Continue.";
constexpr const char* kThird = "Please Go To Store And Choose The Third Slingshot To Continue.";

// Levels 1, 8 and 15 ask for the first, second and third slingshot. The match must be exact: at
// level 1 the third slingshot is turned away just as an empty hand is.
INSTANTIATE_TEST_SUITE_P(Values, ArcadeCheck,
                         ::testing::Values(CheckCase{1, 0, kFirst, 1}, CheckCase{1, 1, nullptr, 0},
                                           CheckCase{1, 3, kFirst, 1}, CheckCase{8, 1, kSecond, 2},
                                           CheckCase{8, 2, nullptr, 0}, CheckCase{15, 2, kThird, 3},
                                           CheckCase{15, 3, nullptr, 0}));

// The two other modes, in a scene of just the rig and the check.
struct ModeCase {
    int mode;
    int equipped;
    const char* message;  // nullptr: no panel
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.mode << ", slingshot " << c.equipped << " equipped";
}

class ModeCheck : public FrontEndTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeCheck, AsksForTheModesSlingshot) {
    const auto [mode, equipped, message] = GetParam();
    prefs().SetInt(PrefKeys::SlingShot, equipped);
    // Mode 1 with level 1 would ask for the first slingshot, so the expected messages appear only
    // if the check uses the mode it was built with.
    GameManager::Instance().game_mode = 1;
    GameManager::Instance().selected_level = 1;
    // The init-capture copies mode into the builder, since C++17 does not let a lambda capture a
    // structured binding by name.
    world->scenes().Add("probe", [mode = mode](pw::World& w) {
        scenes::BuildSlingshotCheck(w, scenes::BuildSlingRig(w, {}), mode);
    });
    Open("probe");
    auto* check = Hidden<SlingShotSelected>(world->Find("SlingShotSelected"));
    EXPECT_EQ(Shown(check->Error_Panel), message != nullptr);
    if (message) {
        EXPECT_EQ(TextOf(check->Error_Text), message);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ModeCheck,
                         ::testing::Values(ModeCase{2, 1, kSecond}, ModeCase{2, 2, nullptr},
                                           ModeCase{3, 2, kThird}, ModeCase{3, 3, nullptr}));

// A pull and a release in the middle of the field: thrown with the right
// slingshot, taken by the panel with the wrong one.
TEST_F(FrontEndTest, NoStoneIsThrownUnderTheSlingshotPanel) {
    for (const int equipped : {0, 1}) {
        // Each pass gets a fresh world on the same data folder. GameManager is not reset by this,
        // so the level is set again below.
        NewWorld();
        prefs().SetInt(PrefKeys::ArcadeSkipHelp, 1);
        prefs().SetInt(PrefKeys::SlingShot, equipped);
        GameManager::Instance().selected_level = 1;
        Open("1_Arcade");
        Frames(2);
        int throws = 0;
        // OnThrow is shared by the whole program and the handler refers to the local counter, so
        // it must be unsubscribed before the counter goes out of scope.
        const auto token = Arrow::OnThrow.Subscribe([&] { ++throws; });
        Pointer(pw::InputEvent::Type::Down, {0.5f, 0.5f});
        Pointer(pw::InputEvent::Type::Move, {0.45f, 0.4f});
        // The pull is held for a second and released where the drag ended, so the release adds no
        // movement of its own.
        Run(1.0);
        Pointer(pw::InputEvent::Type::Up, {0.45f, 0.4f});
        Frames(5);
        Arrow::OnThrow.Unsubscribe(token);
        // Level 1 asks for the first slingshot: with 1 equipped the stone flies once, with 0 the
        // panel takes the pointer and nothing is thrown.
        EXPECT_EQ(throws, equipped == 1 ? 1 : 0) << "slingshot " << equipped;
    }
}

TEST_F(FrontEndTest, FromLevelNineToTheStoreAndBackWithTheSecondSlingshot) {
    prefs().SetInt(PrefKeys::SlingShot, 1);
    // The second slingshot is already owned but not equipped, so the trip needs no coins.
    prefs().SetInt(PrefKeys::Sling2Buy, 1);
    GameManager::Instance().selected_level = 9;
    Open("1_Arcade");
    // The button can be pressed because level 9 asks for the second slingshot while the first is
    // equipped, which brings up the panel.
    ASSERT_TRUE(Press("Go_To_Store"));
    ASSERT_TRUE(RunUntil([&] { return scene() == "0_Menu"; }, 5));
    Frame();
    ASSERT_TRUE(Shown(menu().ShopPanel));
    ASSERT_TRUE(Press("UseSling2"));
    // Closing the shop leads back to the Arcade here because the visit began in a game scene;
    // opened from the menu, the shop would only be hidden.
    ASSERT_TRUE(Press("Button_Shop_Close"));
    EXPECT_EQ(GameManager::Instance().store, 0);
    ASSERT_TRUE(RunUntil([&] { return scene() == "1_Arcade"; }, 5));
    Frames(2);
    // The chosen level has to survive two scene changes, or the player would return to another
    // level.
    EXPECT_EQ(GameManager::Instance().selected_level, 9);
    auto* check = Hidden<SlingShotSelected>(world->Find("SlingShotSelected"));
    EXPECT_FALSE(Shown(check->Error_Panel));
    // The models count from 0, so element 1 is the second slingshot.
    EXPECT_TRUE(Shown(check->Slingshot[1]));
    EXPECT_FALSE(Shown(check->Slingshot[0]));
    EXPECT_EQ(TextOf("LevelNameText"), "Level 9 Starts");
}

// From a game scene with the wrong slingshot: its panel names the one asked
// for and says whether it is owned, the store opens on that slingshot's card,
// and once it is equipped one press plays the same level or mode again.
struct TripCase {
    const char* scene;
    int level;
    int equipped;
    bool bought;  // the slingshot asked for is bought already
    int coins;
    int needed;
    const char* name;   // the store's name of the slingshot asked for
    const char* place;  // what the scene is called
    int price;          // 0: free
};

void PrintTo(const TripCase& c, std::ostream* os) {
    *os << c.place << " with slingshot " << c.equipped << " equipped";
}

class WrongSlingshotTrip : public FrontEndTest, public ::testing::WithParamInterface<TripCase> {};

TEST_P(WrongSlingshotTrip, NamesTheSlingshotOpensItsCardAndComesBackInOnePress) {
    using ::testing::HasSubstr;
    const TripCase& c = GetParam();
    prefs().SetInt(PrefKeys::SlingShot, c.equipped);
    prefs().SetInt(PrefKeys::TotalCash, c.coins);
    if (c.bought) prefs().SetInt(c.needed == 2 ? PrefKeys::Sling2Buy : PrefKeys::Sling3Buy, 1);
    // A purchase checks the balance the file holds.
    ASSERT_TRUE(prefs().Flush());
    GameManager::Instance().selected_level = c.level;
    Open(c.scene);
    auto* check = Hidden<SlingShotSelected>(world->Find("SlingShotSelected"));
    ASSERT_TRUE(Shown(check->Error_Panel));
    const std::string needed = TextOf(check->Needed_Text);
    EXPECT_THAT(needed, HasSubstr(c.place));
    EXPECT_THAT(needed, HasSubstr(std::string(c.name) + " slingshot"));
    const bool owned = c.price == 0 || c.bought;
    const bool affordable = owned || c.coins >= c.price;
    const std::string ownership = TextOf(check->Owned_Text);
    if (owned) {
        EXPECT_THAT(ownership, HasSubstr("You own it"));
    } else {
        EXPECT_THAT(ownership, HasSubstr("don't own it"));
        EXPECT_THAT(ownership, HasSubstr(std::to_string(c.price) + " coins"));
        EXPECT_THAT(ownership, HasSubstr("you have " + std::to_string(c.coins)));
    }
    // Only a player who cannot buy it is told where coins come from.
    EXPECT_EQ(ownership.find("Arcade levels") != std::string::npos, !affordable) << ownership;

    ASSERT_TRUE(Press("Go_To_Store"));
    ASSERT_TRUE(RunUntil([&] { return scene() == "0_Menu"; }, 5));
    Frame();
    ASSERT_TRUE(Shown(menu().ShopPanel));
    StoreFocus& focus = *Hidden<StoreFocus>(menu().ShopPanel);
    EXPECT_EQ(focus.focus(), c.needed);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Shown(focus.CardMarks[i]), c.needed == i + 1) << "card " << i + 1;
    EXPECT_THAT(TextOf(focus.Focus_Text), HasSubstr(c.name));
    EXPECT_FALSE(Pressable("Button_Back_To_Game"));

    if (!owned && affordable) {
        ASSERT_TRUE(Press(c.needed == 2 ? "Buy2SlingButton" : "Buy3SlingButton"));
        // The purchase is written off the game's thread; its answer shows a frame later.
        ASSERT_TRUE(prefs().Flush());
        Frame();
    }
    const std::string equip = "UseSling" + std::to_string(c.needed);
    if (!affordable) {
        // Nothing to equip yet: the store's close button still goes back.
        EXPECT_FALSE(Pressable(equip.c_str()));
        EXPECT_FALSE(Pressable("Button_Back_To_Game"));
        ASSERT_TRUE(Press("Button_Shop_Close"));
        ASSERT_TRUE(RunUntil([&] { return scene() == c.scene; }, 5));
        Frames(2);
        EXPECT_TRUE(
            Shown(Hidden<SlingShotSelected>(world->Find("SlingShotSelected"))->Error_Panel));
        return;
    }
    ASSERT_TRUE(Press(equip.c_str()));
    std::string label = std::string("PLAY ") + c.place;
    for (char& ch : label)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(TextOf(focus.ReturnLabel), label);
    ASSERT_TRUE(Press("Button_Back_To_Game"));
    ASSERT_TRUE(RunUntil([&] { return scene() == c.scene; }, 5));
    Frames(2);
    EXPECT_EQ(GameManager::Instance().store, 0);
    EXPECT_EQ(GameManager::Instance().selected_level, c.level);
    check = Hidden<SlingShotSelected>(world->Find("SlingShotSelected"));
    EXPECT_FALSE(Shown(check->Error_Panel));
    EXPECT_TRUE(Shown(check->Slingshot[c.needed - 1]));
}

INSTANTIATE_TEST_SUITE_P(
    Values, WrongSlingshotTrip,
    ::testing::Values(
        // A fresh install's first level: the free one, owned by everyone.
        TripCase{"1_Arcade", 1, 0, false, 0, 1, "Classic", "Level 1", 0},
        TripCase{"1_Arcade", 9, 1, true, 0, 2, "Steel", "Level 9", 300},
        TripCase{"2_TimeAttack", 1, 1, false, 300, 2, "Steel", "Time Attack", 300},
        TripCase{"3_DistanceKing", 1, 2, false, 650, 3, "Red Lacquer", "Distance", 600},
        TripCase{"1_Arcade", 16, 1, false, 120, 3, "Red Lacquer", "Level 16", 600}),
    [](const ::testing::TestParamInfo<TripCase>& info) {
        std::string name;
        for (const char* p = info.param.place; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(Store, AStoreOpenedFromTheMenuMarksNoCard) {
    OpenStore(1000);
    StoreFocus& focus = *Hidden<StoreFocus>(menu().ShopPanel);
    EXPECT_EQ(focus.focus(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Shown(focus.CardMarks[i])) << "card " << i + 1;
    EXPECT_FALSE(Shown(focus.FocusBar));
    ASSERT_TRUE(Press("UseSling1"));
    EXPECT_FALSE(Pressable("Button_Back_To_Game"));
}

}  // namespace
}  // namespace menutest
