// WATCH on the leaderboard panel, against a small server in this process
// that serves the recorded level-1 win (28 points) as an entry's run: the
// game fetches it and a child process of the game plays it (headless here)
// to its recorded score, while the player's own game stays exactly as it
// was (coins, unlock, the preference file's bytes, the random generators,
// the run-long record) and the panel shows the board again afterwards. A
// run that cannot be fetched says why.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/watch/child_watcher.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/run_options.hpp"
#include "platform/device/random.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/kit/services_choice.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "scenes/splash/long_lived_adverts.hpp"
#include "services/leaderboard_boards.hpp"
#include "support/fake_services_server.hpp"

namespace menutest {
namespace {

// Reads in binary mode so that no newline is translated and two reads can be compared byte for
// byte. A file that cannot be opened gives an empty string, which is why SetUp checks the recorded
// run for being empty.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Holds the server, the recorded run and the watcher for the tests below, which all begin with
// BoardsOnServer and then press or focus the entry's WATCH button.
class BoardWatch : public FrontEndTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        replay = FileBytes(PW_TEST_RUNS_DIR "/arcade_level1_won.run");
        ASSERT_FALSE(replay.empty());
    }

    // The menu on the server, with one entry on level 1's board (the
    // recorded win) and the services panel's LEADERBOARD pressed.
    void BoardsOnServer() {
        // The player's name, the server's address and the watcher are all set before OpenMenu, so
        // that they are there when the menu comes up.
        prefs().SetString("PlayerName", "Ann");
        prefs().SetString(scenes::kServicesServerKey, server.url());
        world->Service<pw::RunOptions>().repeatable = true;
        scenes::AddLongLivedAdverts(*world);
        // The world uses it as its RunWatcher, while the fixture keeps its own reference to ask
        // for the child's status and result afterwards.
        watcher = std::make_shared<app::ChildRunWatcher>(PW_GAME_PROGRAM, true);
        world->SetService<RunWatcher>(watcher);
        OpenMenu();
        Run(0.5);
        // Null if the world ended up with another kind of services, which the assertion below
        // turns into a clear failure.
        auto* services =
            dynamic_cast<pw::ServerGameServices*>(world->FindService<pw::GameServices>());
        ASSERT_TRUE(services);
        ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
        // Submitting only queues the run. The wait for an empty outbox lets it leave before the
        // board is opened, so that the entry is there to be listed.
        services->SubmitRun({"pellwick_arcade_level_1", 28, replay});
        ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }));
        Tap("Button_Open_Services");
        Tap("Button_Leaderboard");
        ASSERT_TRUE(Shown("BoardsPanel"));
        ASSERT_EQ(Label("BoardEntryName_1"), "Ann");
    }
    using FrontEndTest::Tap;
    // The using declaration above keeps the base class's Tap for keys visible, since this overload
    // would otherwise hide it. The frames run after the press give the menu time to react.
    void Tap(const char* button, double seconds = 0.3) {
        ASSERT_TRUE(Press(button)) << button;
        Run(seconds);
    }
    std::string Label(const char* name) {
        const pw::SceneObject* object = world->Find(name).get();
        const pw::Text* text = object ? object->GetComponent<pw::Text>().get() : nullptr;
        return text ? text->text : "<none>";
    }
    // Looked up afresh on each call rather than kept, so no pointer is held across frames. Null
    // when the panel is not found.
    LeaderboardBoards* panel() {
        const pw::SceneObject* object = world->Find("BoardsPanel").get();
        return object ? object->GetComponent<LeaderboardBoards>().get() : nullptr;
    }

    pwtest::FakeServicesServer server;
    std::string replay;
    std::shared_ptr<app::ChildRunWatcher> watcher;
};

TEST_F(BoardWatch, AnEntrysRunPlaysToItsScoreAndThePlayersOwnStateStaysAsItWas) {
    // Values other than zero, so that both a payment and a reset would show up afterwards.
    prefs().SetInt(PrefKeys::TotalCash, 130);
    prefs().SetInt(PrefKeys::unlock_level, 3);
    BoardsOnServer();
    EXPECT_TRUE(Shown("Button_Watch_1"));
    EXPECT_FALSE(Shown("Button_Watch_2")) << "no entry there";

    // Writes out pending changes first, so the bytes read next are the complete state before the
    // run.
    world->prefs().Flush();
    const std::string prefsFile = dir.file("preferences.db");
    const std::string bytesBefore = FileBytes(prefsFile);
    const std::uint64_t randomBefore = pw::Random::State();
    const std::uint64_t effectsBefore = pw::EffectRandom::State();
    const int levelBefore = GameManager::Instance().selected_level;
    const int modeBefore = GameManager::Instance().game_mode;
    // The fixture has already submitted a run of its own, so the final check compares with this
    // count and not with zero.
    const std::size_t submissionsBefore = server.submissions().size();

    Tap("Button_Watch_1", 0.1);
    ASSERT_TRUE(RunUntil([&] { return panel()->watching(); }));
    EXPECT_EQ(Label("BoardStatus"),
              "Watching Ann's run in its own window (Escape there stops it).");
    // The child plays the whole run before this turns false, so the wait is given a high limit of
    // its own.
    ASSERT_TRUE(RunUntil([&] { return !panel()->watching(); }, 60000));
    // The status is 0 only after a child has finished well. It holds no value while no child has
    // run, which the failure tests below rely on.
    EXPECT_EQ(watcher->lastStatus(), 0);
    EXPECT_EQ(watcher->lastResult(), "watched run: pellwick_arcade_level_1 score 28");
    EXPECT_TRUE(log.contains("watched run: pellwick_arcade_level_1 score 28"));

    // Back on the board, read anew.
    Run(0.3);
    EXPECT_TRUE(Shown("BoardsPanel"));
    EXPECT_EQ(Label("BoardEntryName_1"), "Ann");
    EXPECT_EQ(Label("BoardStatus"), "");

    // Flushed again so that a change made during the watching cannot stay hidden in memory while
    // the file still looks the same.
    world->prefs().Flush();
    EXPECT_EQ(FileBytes(prefsFile), bytesBefore);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 130);
    EXPECT_EQ(prefs().GetInt(PrefKeys::unlock_level), 3);
    EXPECT_EQ(pw::Random::State(), randomBefore);
    EXPECT_EQ(pw::EffectRandom::State(), effectsBefore);
    EXPECT_EQ(GameManager::Instance().selected_level, levelBefore);
    EXPECT_EQ(GameManager::Instance().game_mode, modeBefore);
    EXPECT_FALSE(GameManager::Instance().watching);
    EXPECT_EQ(server.submissions().size(), submissionsBefore) << "nothing of it is submitted";
}

// WATCH is reached and pressed without a pointer: by Tab and Return, and by
// the pad's right shoulder and A.
struct Hands {
    const char* name;
    // True moves and presses with the pad's right shoulder and A, false with Tab and Return.
    bool pad;
};

void PrintTo(const Hands& c, std::ostream* os) {
    *os << c.name;
}

// Adds only the parameter interface, because the fixture already brings GoogleTest's Test base and
// TestWithParam would add a second one.
class BoardWatchHands : public BoardWatch, public ::testing::WithParamInterface<Hands> {};

TEST_P(BoardWatchHands, WatchIsReachedByTheFocusAndPressed) {
    BoardsOnServer();
    const auto focused = [&] {
        const pw::Selectable* f = world->Service<pw::FocusManager>().focused();
        return f ? f->gameObject().name() : std::string("<none>");
    };
    bool reached = false;
    // Looks before it presses, so a button two steps away takes two presses and the focus is not
    // pushed past it. The focus must also be shown, not merely set. With forty looks, the button
    // has to come within 39 moves.
    for (int i = 0; i < 40 && !reached; ++i) {
        reached = world->Service<pw::FocusManager>().shown() && focused() == "Button_Watch_1";
        if (reached) break;
        if (GetParam().pad) {
            TapPad(pw::PadButton::RightShoulder);
        } else {
            Tap(pw::Key::Tab);
        }
    }
    ASSERT_TRUE(reached) << "focus ends on " << focused();
    if (GetParam().pad) {
        TapPad(pw::PadButton::A);
    } else {
        Tap(pw::Key::Return);
    }
    ASSERT_TRUE(RunUntil([&] { return panel()->watching(); }));
    ASSERT_TRUE(RunUntil([&] { return !panel()->watching(); }, 60000));
    EXPECT_EQ(watcher->lastResult(), "watched run: pellwick_arcade_level_1 score 28");
}

INSTANTIATE_TEST_SUITE_P(Focus, BoardWatchHands,
                         ::testing::Values(Hands{"Keys", false}, Hands{"Pad", true}),
                         [](const ::testing::TestParamInfo<Hands>& info) {
                             // This text becomes part of the test's name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

struct FetchFailure {
    const char* name;
    bool serverDown;  // else the server has no such run
    // The exact text the panel's status line must end on.
    const char* status;
};

void PrintTo(const FetchFailure& c, std::ostream* os) {
    *os << c.name;
}

class BoardWatchFails : public BoardWatch, public ::testing::WithParamInterface<FetchFailure> {};

// The failure is set up only after the board has loaded its entry, so that WATCH can be pressed
// and the fetch of the run is what fails.
TEST_P(BoardWatchFails, ARunThatCannotBeFetchedSaysWhyAndNothingIsWatched) {
    BoardsOnServer();
    if (GetParam().serverDown) {
        server.Stop();
    } else {
        pwtest::FakeServicesServer::Canned missing;
        // Matches only paths that contain "/replay", which limits the 404 to requests for a run.
        missing.handles = [](const std::string&, const std::string& path) {
            return path.find("/replay") != std::string::npos;
        };
        missing.status = 404;
        missing.body = R"({"error": "no accepted run with this id"})";
        server.Answer(missing);
    }
    Tap("Button_Watch_1", 0.1);
    // Ends at the first text other than the fetching one, so the press and its 0.1 seconds must
    // already have put a status there.
    ASSERT_TRUE(RunUntil([&] { return Label("BoardStatus") != LeaderboardBoards::kFetching; }));
    EXPECT_EQ(Label("BoardStatus"), GetParam().status);
    EXPECT_FALSE(panel()->watching());
    // Checks for no status at all, which differs from the 0 of a child that finished.
    EXPECT_FALSE(watcher->lastStatus()) << "no child was started";
    EXPECT_TRUE(Shown("BoardsPanel"));
}

// An unreachable server and a run the server does not have must give the player different
// messages.
INSTANTIATE_TEST_SUITE_P(
    Fetch, BoardWatchFails,
    ::testing::Values(FetchFailure{"ServerDown", true, LeaderboardBoards::kWatchOffline},
                      FetchFailure{"NoSuchRun", false, LeaderboardBoards::kWatchMissing}),
    [](const ::testing::TestParamInfo<FetchFailure>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace menutest
