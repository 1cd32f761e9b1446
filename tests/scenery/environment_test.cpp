// The backdrop placers: which piece at which anchor for every selected
// level (none outside 1..20), placed when the scene is created, and the mode
// scenes' single piece.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_state/game_manager.hpp"
#include "platform/core/world.hpp"
#include "scenery/environment_script.hpp"
#include "scenery/modes_environment.hpp"
#include "support/log_capture.hpp"

namespace {

using pw::Vector3;

// Restores the run-long level choice after each test.
class SelectedLevel {
  public:
    // The old level is saved in the initialiser list, which runs before the body overwrites it.
    // GameManager is one instance shared by the tests, so a level left behind would leak into the
    // next one.
    explicit SelectedLevel(int level) : saved_(GameManager::Instance().selected_level) {
        GameManager::Instance().selected_level = level;
    }
    // Also runs on an early return or a failed ASSERT, both of which leave the test body before
    // its end.
    ~SelectedLevel() { GameManager::Instance().selected_level = saved_; }
    // A copy would write the saved level back a second time, when its own life ends.
    SelectedLevel(const SelectedLevel&) = delete;
    SelectedLevel& operator=(const SelectedLevel&) = delete;

  private:
    int saved_;
};

// Two pieces and three anchors, each anchor at its own pose.
struct Backdrops {
    pw::World world;
    const Vector3 anchorPositions[3] = {{0, 0, 0}, {-6, 0, 0}, {4, 0, 0}};
    const Vector3 anchorEulers[3] = {{0, 0, 0}, {0, 30, 0}, {0, 270, 0}};
    pw::Ref<pw::SceneObject> anchors[3];

    Backdrops() {
        for (const char* name : {"Environment1", "Environment2"}) {
            world.RegisterTemplate(name, [name](pw::World& w) {
                auto piece = w.CreateObject(name);
                // The child shows later that a placed piece brings its hierarchy along, not just
                // its root.
                w.CreateObject("Barn", piece);
                return piece;
            });
        }
        for (int i = 0; i < 3; ++i) {
            anchors[i] = world.CreateObject("point" + std::to_string(i + 1));
            anchors[i]->transform().SetPosition(anchorPositions[i]);
            anchors[i]->transform().SetEulerAngles(anchorEulers[i]);
        }
    }

    std::vector<pw::Ref<pw::SceneObject>> Copies(const std::string& name) const {
        std::vector<pw::Ref<pw::SceneObject>> found;
        for (const auto& o : world.objects()) {
            // Only root objects count, so a piece hung under some other object would be missed
            // here and fail the size checks.
            if (o->name() == name && !o->parentObject()) found.emplace_back(o);
        }
        return found;
    }
};

struct LevelCase {
    int level;
    const char* piece;  // null: nothing placed
    // Counted from 1 to match the point names; the rows without a piece hold 0, which is not used
    // as an index because the test returns first.
    int anchor;         // 1..3
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level << ", ";
    if (c.piece) {
        *os << c.piece << " at point" << c.anchor;
    } else {
        *os << "nothing placed";
    }
}

class EnvironmentScriptTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(EnvironmentScriptTest, PlacesOnePieceAtTheLevelsAnchorWhenTheSceneIsCreated) {
    const LevelCase& c = GetParam();
    // Set before the build scope opens, since the placer chooses its piece as that scope closes.
    SelectedLevel level(c.level);
    Backdrops scene;
    {
        pw::World::BuildScope build(scene.world);
        auto placer = scene.world.CreateObject("Environment")->AddComponent<EnvironmentScript>();
        placer->Environment1 = "Environment1";
        placer->Environment2 = "Environment2";
        placer->point1 = scene.anchors[0];
        placer->point2 = scene.anchors[1];
        placer->point3 = scene.anchors[2];
    }
    // No frame yet: the copy is made as the build closes, before any start.
    const auto first = scene.Copies("Environment1");
    const auto second = scene.Copies("Environment2");
    if (!c.piece) {
        EXPECT_TRUE(first.empty() && second.empty());
        return;
    }
    // Compared as std::string because == on two char pointers would compare addresses, not text.
    const auto& placed = std::string(c.piece) == "Environment1" ? first : second;
    const auto& other = std::string(c.piece) == "Environment1" ? second : first;
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(other.empty());
    const pw::Transform& t = placed[0]->transform();
    // Level 4, for example, names anchor 3, so this reads anchors[2], at x = 4 with a yaw of 270
    // degrees.
    const pw::Transform& anchor = scene.anchors[c.anchor - 1]->transform();
    EXPECT_EQ(t.position(), anchor.position());
    EXPECT_NEAR(pw::Quaternion::Angle(t.rotation(), anchor.rotation()), 0.0f, 1e-3f);
    EXPECT_NE(placed[0]->FindChild("Barn"), nullptr);
}

// Levels 1 to 15 change backdrop every three levels, while 16 to 20 follow no such runs, so each
// level is listed by itself. Levels 0 and 21 sit just outside the range, and -3 covers negative
// values.
std::vector<LevelCase> AllLevels() {
    std::vector<LevelCase> cases = {{0, nullptr, 0}};
    const char* e1 = "Environment1";
    const char* e2 = "Environment2";
    const LevelCase rows[] = {{1, e1, 1},  {2, e1, 1},  {3, e1, 1},  {4, e2, 3},  {5, e2, 3},
                              {6, e2, 3},  {7, e1, 2},  {8, e1, 2},  {9, e1, 2},  {10, e1, 1},
                              {11, e1, 1}, {12, e1, 1}, {13, e2, 3}, {14, e2, 3}, {15, e2, 3},
                              {16, e1, 1}, {17, e1, 2}, {18, e2, 3}, {19, e1, 2}, {20, e2, 3}};
    cases.insert(cases.end(), std::begin(rows), std::end(rows));
    cases.push_back({21, nullptr, 0});
    cases.push_back({-3, nullptr, 0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, EnvironmentScriptTest, ::testing::ValuesIn(AllLevels()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // minus sign is spelled out: -3 becomes "level_minus3".
                             const int l = info.param.level;
                             return l < 0 ? "level_minus" + std::to_string(-l)
                                          : "level" + std::to_string(l);
                         });

// Level 2 calls for Environment1 at point1. The template is registered and named, but point1 stays
// unset, and that must give exactly one error and no copy.
TEST(EnvironmentScript, AMissingAnchorPlacesNothingAndSaysSo) {
    SelectedLevel level(2);
    pwtest::LogCapture log;
    Backdrops scene;
    {
        pw::World::BuildScope build(scene.world);
        auto placer = scene.world.CreateObject("Environment")->AddComponent<EnvironmentScript>();
        placer->Environment1 = "Environment1";
    }
    EXPECT_TRUE(scene.Copies("Environment1").empty());
    EXPECT_EQ(log.errors(), 1);
}

TEST(ModesEnvironment, PlacesExactlyOneCopyAtItsPointWhateverTheLevel) {
    // Level 7 would give Environment1 at point2 in the level table, and 0 and 25 would give
    // nothing. Environment2 at point2 is a pairing that table does not contain, so a placer that
    // looked at the level would fail.
    for (int selected : {0, 7, 25}) {
        SelectedLevel level(selected);
        Backdrops scene;
        {
            pw::World::BuildScope build(scene.world);
            auto placer = scene.world.CreateObject("Modes")->AddComponent<ModesEnvironment>();
            placer->Environment = "Environment2";
            placer->Point = scene.anchors[1];
        }
        // A frame is run before counting so that a second copy made by a later hook would show up
        // too.
        scene.world.Frame(0.02);
        const auto copies = scene.Copies("Environment2");
        ASSERT_EQ(copies.size(), 1u) << "level " << selected;
        EXPECT_EQ(copies[0]->transform().position(), scene.anchorPositions[1]);
        EXPECT_TRUE(scene.Copies("Environment1").empty());
    }
}

}  // namespace
