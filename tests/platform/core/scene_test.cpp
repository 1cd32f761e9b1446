// Scene loads: what survives, what goes, and background loads.

#include <gtest/gtest.h>

#include "hook_recorder.hpp"
#include "support/log_capture.hpp"

namespace {

// Drives a world through scene changes and template copies and checks which handles still hold
// afterwards. The fixture registers an empty "splash" at index 0 and "level" at index 1, whose
// builder numbers each build and stores the number in the board's Marker, so a fresh copy can be
// told from an old one. LoadSceneNow switches at once, LoadScene at the end of the next frame run,
// and LoadSceneAsync one frame later still, so the tests must run frames between a request and its
// checks.
struct Marker : pw::Component {
    int value = 0;
};

struct SceneTest : ::testing::Test {
    pw::World world;
    int builds = 0;

    SceneTest() {
        world.scenes().Add("splash", [](pw::World&) {});
        world.scenes().Add("level", [this](pw::World& w) {
            ++builds;
            w.CreateObject("board")->AddComponent<Marker>()->value = builds;
        });
    }
};

TEST_F(SceneTest, LoadKeepsSurvivorsAndDropsTheRest) {
    ASSERT_TRUE(world.LoadSceneNow("splash"));
    auto keeper = world.CreateObject("keeper");
    auto keeperChild = world.CreateObject("keeperChild", keeper);
    world.MarkSurvivesLoads(*keeperChild);  // marks its root
    auto doomed = world.CreateObject("doomed");
    auto doomedMarker = doomed->AddComponent<Marker>();

    ASSERT_TRUE(world.LoadScene("level"));
    EXPECT_EQ(world.activeSceneName(), "splash");  // takes effect at the end of the frame
    world.Frame(0.02f);

    EXPECT_EQ(world.activeSceneName(), "level");
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(keeperChild);
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(doomedMarker);
    ASSERT_TRUE(world.Find("board"));
    // The keeper, its child and the new board.
    EXPECT_EQ(world.objectCount(), 3u);

    // Reloading builds a fresh copy; the old one's handles read as empty.
    auto oldBoard = world.Find("board")->GetComponent<Marker>();
    // Index 1 is "level", the scene already active; asking for it again still drops the old board
    // and runs the builder a second time.
    world.LoadScene(1);
    world.Frame(0.02f);
    EXPECT_FALSE(oldBoard);
    EXPECT_EQ(world.Find("board")->GetComponent<Marker>()->value, 2);
}

TEST_F(SceneTest, BackgroundLoadIsDoneOnlyAfterTheNextFrame) {
    world.LoadSceneNow("splash");
    auto load = world.LoadSceneAsync("level");
    ASSERT_TRUE(load);
    world.Frame(0.02f);  // the frame of the request: the cover shows
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(world.activeSceneName(), "splash");
    world.Frame(0.02f);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(world.activeSceneName(), "level");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithALogLine) {
    pwtest::LogCapture log;
    EXPECT_FALSE(world.LoadScene("nowhere"));
    // Two scenes are registered, so 7 is past the end, and -1 below is before the start. Each
    // refusal logs one error, four in all.
    EXPECT_FALSE(world.LoadScene(7));
    EXPECT_FALSE(world.LoadSceneAsync(-1));
    EXPECT_FALSE(world.LoadSceneNow("nowhere"));
    EXPECT_EQ(log.errors(), 4);
}

TEST_F(SceneTest, ClassWideReferenceIsEmptyAfterItsSceneGoes) {
    // Static, so it outlives the scene it points into; it must turn empty when that scene goes
    // instead of dangling.
    static pw::Ref<Marker> published;
    world.scenes().Add(
        "publisher", [](pw::World& w) { published = w.CreateObject("p")->AddComponent<Marker>(); });
    world.LoadSceneNow("publisher");
    EXPECT_TRUE(published);
    world.LoadScene("splash");
    world.Frame(0.02f);
    EXPECT_FALSE(published);
    EXPECT_EQ(published.get(), nullptr);
}

TEST_F(SceneTest, TemplatesMakeFreshCopiesCreatedAfterTheirBuild) {
    auto journal = std::make_shared<pwtest::Journal>();
    world.RegisterTemplate("stone", [journal](pw::World& w) {
        auto stone = w.CreateObject("stone");
        w.CreateObject("tip", stone);
        stone->AddComponent<pwtest::HookRecorder>(journal, "stone",
                                                  std::vector<std::string>{"create"});
        // Noted after the recorder was added, yet it comes before "stone:create" in the journal:
        // the hooks wait until the builder has returned.
        journal->push_back("built");
        return stone;
    });
    auto a = world.Instantiate("stone", {1, 2, 3}, pw::Quaternion::identity());
    auto b = world.Instantiate("stone");
    ASSERT_TRUE(a && b);
    // Each call runs the builder again, so the copies share no objects, and each has its own tip
    // as a child.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->transform().position(), (pw::Vector3{1, 2, 3}));
    EXPECT_EQ(b->childCount(), 1u);
    EXPECT_EQ(*journal, (pwtest::Journal{"built", "stone:create", "built", "stone:create"}));

    pwtest::LogCapture log;
    EXPECT_FALSE(world.Instantiate("nothing"));
    EXPECT_EQ(log.errors(), 1);
}

}  // namespace
