// Breakables and scenery groups built wrong: a breakable without pieces, a
// piece without a body or already gone, and a level asking for a scenery
// group the scene does not have. Each is named in one log line and the
// level goes on: the break still pays, nothing crashes.

#include <gtest/gtest.h>

#include <string>

#include "mode_scene_fixture.hpp"
#include "scenery/destruction.hpp"

namespace {

using arcadetest::ArcadeTest;

constexpr int kBottleLevel = 2;

class BreakableInputTest : public ArcadeTest {
  protected:
    // A breakable added to the playing level, built by `build` before its
    // first frame.
    destruction& AddBreakable(const char* name,
                              const std::function<void(destruction&)>& build = {}) {
        auto object = world->CreateObject(name);
        object->SetTag(Arrow::kTagPickup);
        auto parts = object->AddComponent<destruction>();
        parts->AutoDestroy = false;
        if (build) build(*parts);
        Frame();
        return *parts;
    }
    // Lines of any level that hold `fragment`.
    int Lines(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }
};

struct BadPieces {
    const char* what;
    const char* line;  // the one warning it gives
    bool withBodyless;
    bool withRemoved;
};

void PrintTo(const BadPieces& c, std::ostream* os) {
    *os << c.what;
}

class BadPiecesTest : public BreakableInputTest, public ::testing::WithParamInterface<BadPieces> {};

TEST_P(BadPiecesTest, IsNamedOnceAndStillBreaksAndPays) {
    const BadPieces& c = GetParam();
    StartLevel(kBottleLevel);
    destruction& parts = AddBreakable("Odd", [&](destruction& d) {
        if (c.withBodyless) d.Chunks.push_back(world->CreateObject("Bodyless", {}));
        if (c.withRemoved) {
            auto gone = world->CreateObject("Gone");
            d.Chunks.push_back(gone);
            world->Destroy(*gone);
        }
    });
    EXPECT_EQ(Lines(c.line), 1) << c.what;
    parts.Crushing();
    Frames(2);
    EXPECT_TRUE(parts.broken()) << c.what;
    EXPECT_EQ(arcade().score, 10) << c.what;
    Frames(static_cast<int>((parts.time + 1.0f) / arcadetest::kFrame));
    EXPECT_FALSE(world->Find("Odd")) << c.what << ": not removed after its time";
}

const BadPieces kBadPieces[] = {
    {"no pieces", "breakable \"Odd\" has no chunks", false, false},
    {"a piece without a body", "chunk(s) missing or without a body are skipped", true, false},
    {"a piece already removed", "chunk(s) missing or without a body are skipped", false, true},
};
INSTANTIATE_TEST_SUITE_P(Pieces, BadPiecesTest, ::testing::ValuesIn(kBadPieces));

// A controller whose scene lists fewer groups than the level table asks
// for: one error line, and the rest of the level is still set up.
TEST(SceneryGroupIndex, PastTheEndOfTheListIsOneErrorAndTheLevelIsStillSetUp) {
    pwtest::LogCapture log;
    pwtest::ResetGameManager();
    GameManager::Instance().selected_level = 12;  // asks for group 10
    {
        pw::World world;
        auto object = world.CreateObject("GameController");
        object->SetActive(false);  // the level is built when it is enabled
        auto controller = object->AddComponent<ControllerArcade>();
        controller->LevelData = {"LevelData0"};
        object->SetActive(true);
        world.Frame(arcadetest::kFrame);
        int lines = 0;
        for (const auto& line : log.lines())
            lines += line.text == "the scene has no scenery group 10";
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(controller->startArrowsCount, 11);
        EXPECT_EQ(controller->LevelScore, 110);
    }
    pwtest::ResetGameManager();
}

}  // namespace
