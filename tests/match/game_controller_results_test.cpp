// The end of a level or a match: panels, saves, sounds and adverts, the
// unlocked level and the greeting, the alternating advert across failures,
// and clearing the player's data.

#include <optional>
#include <ostream>
#include <string>

#include "match_fixture.hpp"
#include "persistence/controls_file.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/storage/preference_store.hpp"

namespace matchtest {
namespace {

using State = GameController::State;

// Each end reaction, called in third-person play so that a time scale left
// alone (1.5) differs from both 1.0 and 0.
struct EndCase {
    const char* name;
    void (GameController::*operation)();
    pw::Ref<pw::SceneObject> GameController::*panel;
    bool playingAfter;
    float timeScaleAfter;
    int interstitials;  // on the first failure of the run for FailLevel
    int smartBanners;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndReactions : public MatchTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndReactions, ShowPanelSaveSoundAndAdverts) {
    const EndCase& c = GetParam();
    Start();
    match().SwitchViewMode();
    Frame();
    ASSERT_FLOAT_EQ(timeScale(), 1.5f);
    IO::data->bs_arcade = 42;  // in memory only, until a save
    pw::AudioSource& effects = *SoundController::data->soundSources[0];
    ASSERT_FALSE(effects.isPlaying());

    (match().*c.operation)();

    EXPECT_TRUE(Shown(match().*c.panel));
    EXPECT_EQ(match().gameState, State::Complete);
    EXPECT_EQ(match().isPlaying, c.playingAfter);
    EXPECT_FLOAT_EQ(timeScale(), c.timeScaleAfter);
    EXPECT_EQ(SavedSettings().bs_arcade, 42);
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_EQ(ads->interstitials, c.interstitials);
    EXPECT_EQ(ads->smartBanners, c.smartBanners);
}

INSTANTIATE_TEST_SUITE_P(
    Match, EndReactions,
    ::testing::Values(EndCase{"CompleteLevel", &GameController::CompleteLevel,
                              &GameController::Complete_Panel, true, 1.5f, 0, 1},
                      EndCase{"FailLevel", &GameController::FailLevel, &GameController::Fail_Panel,
                              false, 0.0f, 2, 0},
                      EndCase{"Complete", &GameController::Complete, &GameController::PanelComplete,
                              false, 1.5f, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored unlocked level only ever rises to the completed level; the
// greeting carries the stored name as it is.
struct LevelCompleteCase {
    const char* name;
    std::optional<int> storedUnlock;
    std::optional<std::string> storedName;
    int unlockAfter;
    std::string greeting;
};
void PrintTo(const LevelCompleteCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelComplete : public MatchTest, public ::testing::WithParamInterface<LevelCompleteCase> {};

TEST_P(LevelComplete, RaisesUnlockedLevelAndGreets) {
    const LevelCompleteCase& c = GetParam();
    Start();
    pw::PreferenceStore& prefs = world->prefs();
    if (c.storedUnlock) prefs.SetInt(PrefKeys::unlock_level, *c.storedUnlock);
    if (c.storedName) prefs.SetString(PrefKeys::PlayerName, *c.storedName);
    GameManager::Instance().selected_level = 5;

    match().CompleteLevel();

    EXPECT_EQ(prefs.GetInt(PrefKeys::unlock_level), c.unlockAfter);
    EXPECT_EQ(match().GoodJobText->text, c.greeting);
}

INSTANTIATE_TEST_SUITE_P(
    Match, LevelComplete,
    ::testing::Values(LevelCompleteCase{"HigherStoredLevelStays", 7, "Ann", 7, "Good Job Ann"},
                      LevelCompleteCase{"LowerStoredLevelRises", 3, {}, 5, "Good Job "},
                      LevelCompleteCase{"SameLevelStays", 5, "", 5, "Good Job "},
                      LevelCompleteCase{"NothingStored", {}, {}, 5, "Good Job "}),
    [](const auto& info) { return std::string(info.param.name); });

// Three failed levels in a row, with a restart between each: the advert turn
// is class-wide, so it alternates across scene loads.
TEST_F(MatchTest, FailedLevelsAlternateTheSecondAdvert) {
    Start();
    pw::SecondAdService& second = world->Service<pw::SecondAdService>();
    second.SetReady(true);
    struct Expected {
        int interstitials;
        int secondShows;
    };
    const Expected perFailure[] = {{2, 0}, {1, 1}, {2, 0}};
    for (const Expected& e : perFailure) {
        SCOPED_TRACE("failure " + std::to_string(&e - perFailure + 1));
        const int interstitials = ads->interstitials;
        const int shows = second.showCount();
        match().FailLevel();
        EXPECT_EQ(ads->interstitials - interstitials, e.interstitials);
        EXPECT_EQ(second.showCount() - shows, e.secondShows);
        world->LoadScene(kScene);
        Frames(2);
        // The next scene's controller sets time going again.
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    }
}

TEST_F(MatchTest, SecondAdvertNotReadyStillPassesTheTurn) {
    Start();
    pw::SecondAdService& second = world->Service<pw::SecondAdService>();
    match().FailLevel();
    match().FailLevel();
    EXPECT_EQ(second.showCount(), 0);
    EXPECT_EQ(GameController::Ads_Counter, 0);
    match().FailLevel();
    EXPECT_EQ(ads->interstitials, 2 + 1 + 2);
}

// The advert turn only ever takes its two values, whatever the failures
// and whether the second service is ready: the alternation never sticks.
TEST_F(MatchTest, AdvertTurnOnlyEverAlternatesBetweenItsTwoValues) {
    Start();
    pw::SecondAdService& second = world->Service<pw::SecondAdService>();
    for (int failure = 0; failure < 12; ++failure) {
        second.SetReady(failure % 3 != 0);
        const int before = GameController::Ads_Counter;
        match().Ads();
        EXPECT_EQ(GameController::Ads_Counter, 1 - before) << "failure " << failure;
    }
    EXPECT_EQ(ads->interstitials, 6);
}

// Clearing the player's data brings back a fresh installation, with the
// preferences in memory and in their file alike, and the default controls.
class ClearData : public MatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClearData, ResetsSettingsAndEveryPreference) {
    const bool inFile = GetParam();
    const std::string prefsFile = inFile ? dir.file("prefs.db") : std::string{};
    Start(true, prefsFile);
    IO& io = *IO::data;
    io.sensivity = 4.0f;
    io.music_volume = 0.9f;
    io.sound_volume = 0.1f;
    io.bs_arcade = 12;
    io.bs_time = 3;
    io.bs_distance = 55.5f;
    io.Save();
    // The controls too: a rebound key, a toggled pull.
    ControlsFile::AddTo(*world);
    pw::InputBindings rebound = world->actions().bindings();
    rebound[pw::Action::Pull].keys = {pw::Key::K};
    world->actions().SetBindings(rebound);
    pw::AccessSettings& access = world->Service<pw::AccessSettings>();
    access.togglePull = true;
    access.revision += 1;
    pw::PreferenceStore& prefs = world->prefs();
    for (const PrefKeys::Key& key : PrefKeys::kAll) {
        switch (key.type) {
            case PrefKeys::Type::Int:
                prefs.SetInt(key.name, 1);
                break;
            case PrefKeys::Type::Float:
                prefs.SetFloat(key.name, 1.5f);
                break;
            case PrefKeys::Type::String:
                prefs.SetString(key.name, "x");
                break;
        }
    }

    match().ClearData();

    const IODataFile defaults;
    EXPECT_EQ((IODataFile{io.sensivity, io.music_volume, io.sound_volume, io.bs_arcade, io.bs_time,
                          io.bs_distance}),
              defaults);
    EXPECT_EQ(SavedSettings(), defaults);
    EXPECT_EQ(world->actions().bindings(), pw::DefaultBindings());
    EXPECT_FALSE(access.togglePull);
    for (const PrefKeys::Key& key : PrefKeys::kAll)
        EXPECT_FALSE(prefs.HasKey(key.name)) << key.name;
    if (inFile) {
        // The writer thread commits the clearing; a second store reads the file.
        world->prefs().Flush();
        world->SetPrefs(pw::PreferenceStore::Open(prefsFile));
        for (const PrefKeys::Key& key : PrefKeys::kAll)
            EXPECT_FALSE(world->prefs().HasKey(key.name)) << key.name << " after reopening";
    }
}

INSTANTIATE_TEST_SUITE_P(Match, ClearData, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InFile" : "InMemory"; });

// The buttons that leave or restart the scene.
struct LeaveCase {
    const char* name;
    void (GameController::*operation)();
    const char* scene;
    int interstitials;
    bool nextLevel;
    int smartBannerHides;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaveScene : public MatchTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveScene, LoadsItsSceneWithItsAdverts) {
    const LeaveCase& c = GetParam();
    Start();
    const int builds = sceneBuilds;
    (match().*c.operation)();
    Frame();
    EXPECT_EQ(world->activeSceneName(), c.scene);
    EXPECT_EQ(sceneBuilds - builds, std::string(c.scene) == kScene ? 1 : 0);
    EXPECT_EQ(ads->interstitials, c.interstitials);
    EXPECT_EQ(GameManager::Instance().next_level, c.nextLevel);
    EXPECT_EQ(ads->smartBannerHides, c.smartBannerHides);
}

INSTANTIATE_TEST_SUITE_P(
    Match, LeaveScene,
    ::testing::Values(LeaveCase{"Restart", &GameController::Restart, kScene, 1, false, 0},
                      LeaveCase{"NextLevel", &GameController::ButtonNextLevel, SceneNames::kMenu, 1,
                                true, 1},
                      LeaveCase{"Menu", &GameController::LoadMenu, SceneNames::kMenu, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace matchtest
